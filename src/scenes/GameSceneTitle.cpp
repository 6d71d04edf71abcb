#include "scenes/GameSceneTitle.h"

#include <memory>

#include "frontend/TitleControl.h"
#include "platform/Animation.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "scenes/FrontEndData.h"
#include "scenes/SceneKit.h"

namespace gloop {

namespace {

namespace data = front_end;

UiLabel& TitleLabel(World& w, GameObject& parent, const char* name, const data::UiPlace& p, Color color,
                    const char* text = "") {
  auto& o = w.Create(name, &parent);
  auto& rect = o.Add<UiRect>();
  rect.anchor = p.anchor;
  rect.offset = p.offset;
  rect.size = p.size;
  auto& label = o.Add<UiLabel>();
  label.text = text;
  label.fontSize = p.fontSize;
  label.color = color;
  return label;
}

// "Shown" until the exit trigger; "Exit" lifts the whole title away as it fades, and calls
// `EndTitle` at its end.
AnimatorControllerRef TitleAnimations() {
  const float t = data::titleExitLength, rise = data::titleExitRise;
  AnimTrack lift{"", AnimTrack::Property::UiOffset, {{0, {0, 0, 0, 0}}, {t, {0, rise, 0, 0}}}};
  AnimState exit{"Exit", t, false, {lift}, {{t, [](GameObject& o) { o.Get<TitleControl>()->EndTitle(); }}}};
  for (const char* part : {"Card", "Logo", "Name", "Best/Caption", "Best/Number", "Last/Caption", "Last/Number"})
    exit.tracks.push_back({part, AnimTrack::Property::Alpha, {{0, {1, 0, 0, 0}}, {t * 0.8f, {0, 0, 0, 0}}}});
  auto c = std::make_shared<AnimatorController>();
  c->defaultState = "Shown";
  c->states = {{"Shown", 1, true, {}, {}}, exit};
  c->transitions = {{"Shown", "Exit", {{data::titleExitTrigger, AnimCondition::Mode::Trigger, 0}}, false, 1}};
  return c;
}

// The camera's animations gain a first state, "Title", in which the veil dims the course, and
// the clip that lifts it. Every other state of the camera hides the veil, so a shake or a kick
// that cuts the lifting short leaves no veil behind.
void AddVeilClip(Animator& camAnim) {
  auto c = std::make_shared<AnimatorController>(*camAnim.controller);
  const std::string idle = c->defaultState;
  AnimTrack hidden{"TitleVeil", AnimTrack::Property::Active, {{0, {0, 0, 0, 0}}}};
  for (AnimState& s : c->states) s.tracks.push_back(hidden);
  const float t = data::titleVeilLength, a = data::titleVeilColor.a;
  AnimState lifting{data::titleCameraTrigger,
                    t,
                    false,
                    {{"TitleVeil", AnimTrack::Property::Alpha, {{0, {a, 0, 0, 0}}, {t, {0, 0, 0, 0}}}},
                     {"TitleVeil", AnimTrack::Property::Active, {{0, {1, 0, 0, 0}}, {t, {0, 0, 0, 0}}}}},
                    {}};
  c->states.push_back({"Title", 1, true, {}, {}});
  c->states.push_back(lifting);
  c->defaultState = "Title";
  c->transitions.push_back(
      {"Title", data::titleCameraTrigger, {{data::titleCameraTrigger, AnimCondition::Mode::Trigger, 0}}, false, 1});
  c->transitions.push_back({data::titleCameraTrigger, idle, {}, true, 1});
  camAnim.controller = c;
}

// The veil hangs before the camera, on the gameplay plane, over the whole view.
void BuildTitleVeil(World& w, Camera& camera, Animator& camAnim) {
  auto& veil = w.Create("TitleVeil", &camera.gameObject());
  veil.localPosition = {0, 0, 10};
  auto& sheet = veil.Add<SpriteRenderer>();
  sheet.picture = {"sheet"};
  sheet.color = data::titleVeilColor;
  sheet.sortingOrder = 1000;
  sheet.size = {40, 60};
  AddVeilClip(camAnim);
}

// A score's column on the title: its caption over its number, `x` beside the best score's place.
UiRect& BuildScoreColumn(World& w, GameObject& title, const char* name, const char* caption, float x) {
  auto& o = w.Create(name, &title);
  UiRect& r = scene_kit::Place(o, data::titleScore);
  r.offset.x += x;
  TitleLabel(w, o, "Caption", data::titleCaption, data::quietTextColor, caption);
  TitleLabel(w, o, "Number", data::titleNumber, data::textColor);
  return r;
}

// Each score a column. The last run's waits hidden until a run has ended; then the two stand
// side by side.
void BuildTitleScores(World& w, GameObject& title, TitleControl& control) {
  UiRect& best = BuildScoreColumn(w, title, "Best", data::titleCaptionText, 0);
  control.highscoreText = best.gameObject().Find("Number")->Get<UiLabel>();
  control.bestScore = &best;
  control.pairedOffset = data::titleScore.offset + Vec2{data::titleScoreSpread, 0};
  UiRect& last = BuildScoreColumn(w, title, "Last", data::titleLastCaptionText, -data::titleScoreSpread);
  control.lastScore = &last.gameObject();
  control.lastScoreText = last.gameObject().Find("Number")->Get<UiLabel>();
  last.gameObject().SetActive(false);
}

}  // namespace

UiImage& BuildGameSceneTitle(World& w, Camera& camera, Animator& camAnim, GameObject& topBarBest) {
  BuildTitleVeil(w, camera, camAnim);

  // The title covers the screen's safe rectangle, whatever its shape, and lies over the course
  // and the top bar on purpose.
  auto& title = w.Create("Title");
  auto& rect = title.Add<UiRect>();
  rect.fill = true;
  rect.stacked = true;
  rect.sortingOrder = data::titleOrder;
  auto& control = title.Add<TitleControl>();
  auto& anim = title.Add<Animator>();
  anim.controller = TitleAnimations();
  control.anim = &anim;
  control.camAnim = &camAnim;
  control.mainCam = &camera;
  control.exitTrigger = data::titleExitTrigger;
  control.cameraTrigger = data::titleCameraTrigger;
  // The card lies under the title's words on purpose.
  auto& card = w.Create("Card", &title);
  scene_kit::Place(card, data::titleCard).stacked = true;
  scene_kit::Image(card, "menuCard", data::titleCardColor);
  auto& logoObj = w.Create("Logo", &title);
  auto& logoRect = logoObj.Add<UiRect>();
  logoRect.anchor = data::titleLogo.anchor;
  logoRect.offset = data::titleLogo.offset;
  logoRect.size = data::titleLogo.size;
  auto& logo = logoObj.Add<UiImage>();
  logo.picture = {data::titleLogoPicture};
  TitleLabel(w, title, "Name", data::titleName, data::titleNameColor, data::titleNameText);
  BuildTitleScores(w, title, control);
  control.hiddenWhileShown = &topBarBest;
  return logo;
}

}  // namespace gloop
