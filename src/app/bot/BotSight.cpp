/*
 * Reads the world after a frame into a Sight, the plain data a policy decides from. Look first
 * fills what any scene can have, namely controls, view and hints, and adds the slime, rows and
 * pellets only when a slime and its bars exist. Controls are looked up by path on every call,
 * while the game's components come from pointers that Search keeps until the world or its shape
 * count changes. The view must be read before the rows and pellets, which are filtered against it.
 */
#include "app/bot/BotSight.h"

#include <algorithm>

#include "frontend/Tutorial.h"
#include "game/course/BarControl.h"
#include "game/course/CourseRules.h"
#include "game/course/GenerateBarPositions.h"
#include "game/course/GeneratePelletPosition.h"
#include "game/course/PelletControl.h"
#include "game/slime/SlimeControl.h"
#include "game/slime/SlimeScaling.h"
#include "game/slime/TailControl.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Platform.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace gloop::bot {

namespace {

// Half a bar's thickness: a row this far past an edge of the view still shows.
constexpr float kRowShows = 0.17f;

RowSight Row(const GenerateBarPositions& row) {
  RowSight r;
  const Vec3 at = row.gameObject().position();
  r.y = at.y;
  r.solid = !row.HasGap();
  if (!r.solid) {
    const float half = GenerateBarPositions::GetLength() / 2;
    // The stored positions are the bars' centres, so half a length leads to each inner end:
    // centres at -4 and 4 with length 6 would leave an opening from -1 to 1.
    r.openLeft = row.GetleftPos() + half;
    r.openRight = row.GetRightPos() - half;
    // Empty when the opening spans the whole width between the wall limits, leaving no bar to
    // reach.
    r.empty = r.openLeft <= -course::kWallLimit && r.openRight >= course::kWallLimit;
  }
  if (row.ring && row.ring->activeInHierarchy() && row.ringUsable) {
    r.ring = true;
    r.ringX = row.ring->position().x;
  }
  return r;
}

}  // namespace

ControlSight SeeControl(World& world, const char* path) {
  ControlSight c;
  GameObject* o = world.Find(path);
  // Every way out before the end returns the default, whose shown is false, so callers must test
  // that before using the centre.
  if (!o || !o->activeInHierarchy()) return c;
  const UiButton* button = o->Get<UiButton>();
  const UiRect* rect = o->Get<UiRect>();
  if (!button || !rect || !button->interactable) return c;
  const UiRect::Rect r = rect->ScreenRect(world.platform().ScreenSize());
  c.shown = true;
  c.centre = {r.x + r.w / 2, r.y + r.h / 2};
  return c;
}

Vec2 ToScreen(World& world, Vec2 p) {
  Camera* cam = world.mainCamera();
  // With no main camera the point comes back unconverted, still in world units.
  return cam ? cam->WorldToScreen({p.x, p.y, 0}).xy() : p;
}

void Eyes::Search(World& world) {
  world_ = &world;
  shape_ = world.shapeChanges();
  // Cleared first, so a component that is gone leaves null rather than a dangling pointer from the
  // last search.
  slime_ = nullptr;
  bars_ = nullptr;
  pellets_ = nullptr;
  tail_ = nullptr;
  tutorial_ = nullptr;
  for (GameObject* o : world.objects()) {
    if (o->destroyed()) continue;
    if (auto* c = o->Get<SlimeControl>()) slime_ = c;
    if (auto* c = o->Get<BarControl>()) bars_ = c;
    if (auto* c = o->Get<PelletControl>()) pellets_ = c;
    if (auto* c = o->Get<TailControl>()) tail_ = c;
    if (auto* c = o->Get<Tutorial>()) tutorial_ = c;
  }
}

Sight Eyes::Look(World& world) {
  Sight s;
  s.scene = world.activeScene();
  s.dt = world.time().deltaTime;
  s.promptYes = SeeControl(world, "Prompt/Panel/YesButton");
  s.offerYes = SeeControl(world, "DeathMenu/WatchAdMenu/Panel/AdYes");
  s.offerNo = SeeControl(world, "DeathMenu/WatchAdMenu/Panel/AdNo");
  if (Camera* cam = world.mainCamera()) {
    const Camera::View v = cam->VisibleRect();
    s.viewBottom = v.bottom;
    s.viewTop = v.top;
  }

  // This has to come before any kept pointer is used, since a change of shape may mean that its
  // object was freed.
  if (world_ != &world || shape_ != world.shapeChanges()) Search(world);
  const SlimeControl* slime = slime_;
  const BarControl* bars = bars_;
  const PelletControl* pellets = pellets_;
  const TailControl* tail = tail_;
  if (const Tutorial* t = tutorial_) {
    s.dragHint = t->_drag && t->_drag->activeInHierarchy();
    s.tapHint = t->_tap && t->_tap->activeInHierarchy();
  }
  // Outside play the sight ends here with slimeShown false, which tells a policy to ignore the
  // slime's fields.
  if (!slime || !bars || !slime->slimeScale) return s;

  s.slimeShown = true;
  const Vec3 p = slime->gameObject().position();
  s.slime = {p.x, p.y};
  s.size = slime->slimeScale->scale;
  s.dead = slime->death;
  // Death overrides the other states. Held may be true together with flying or hanging, so readers
  // check it separately.
  s.held = !s.dead && (slime->pause || !slime->isInteractive);
  s.flying = !s.dead && slime->launch;
  s.hanging = !s.dead && !slime->launch && !slime->drag;
  s.tailOn = tail && tail->isOn;
  const Vec3 anchor = slime->GetAttachPosition();
  s.anchor = {anchor.x, anchor.y};
  s.course = bars->FieldHeight();
  s.courseEasing = bars->isCentring();

  for (const GenerateBarPositions* row : bars->bars) {
    RowSight r = Row(*row);
    // With the view's top at 5, a row at 5.1 still counts (4.93 < 5) and one at 5.2 does not.
    if (r.y - kRowShows < s.viewTop && r.y + kRowShows > s.viewBottom) s.rows.push_back(r);
  }
  std::sort(s.rows.begin(), s.rows.end(), [](const RowSight& a, const RowSight& b) { return a.y < b.y; });
  if (pellets) {
    for (const GeneratePelletPosition* pellet : pellets->pellets) {
      const GameObject& o = pellet->gameObject();
      if (!o.activeInHierarchy()) continue;
      const Vec3 at = o.position();
      // Pellets are judged by their centre alone, with no margin for the part that overlaps the
      // edge.
      if (at.y < s.viewTop && at.y > s.viewBottom) s.pellets.push_back({{at.x, at.y}, pellet->isGem});
    }
    std::sort(s.pellets.begin(), s.pellets.end(),
              [](const PelletSight& a, const PelletSight& b) { return a.at.y < b.at.y; });
  }
  return s;
}

}  // namespace gloop::bot
