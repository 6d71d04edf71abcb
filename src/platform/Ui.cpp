#include "platform/Ui.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Platform.h"
#include "platform/State.h"
#include "platform/World.h"

namespace gloop {

namespace {

// An element's rectangle and the product of its and its parents' scales.
struct Layout {
  UiRect::Rect rect;
  Vec2 scale;
};

bool IsPressedButton(const UiRect& e) {
  const auto* b = e.gameObject().Get<UiButton>();
  return b && b->pressed();
}

// The rectangle an element is laid out in and the scale its offset takes: its parent element's,
// or the screen's at scale 1. `drawn` lays out as drawn, pressed buttons shrunk.
Layout ParentLayout(const UiRect& e, Vec2 screen, bool drawn);

Layout LayoutOf(const UiRect& e, Vec2 screen, bool drawn = false) {
  Layout p = ParentLayout(e, screen, drawn);
  // The canvas is 1080 reference pixels wide; its height follows the screen.
  const float k = screen.x / kUiReferenceWidth;
  float give = drawn && IsPressedButton(e) ? kUiPressedScale : 1.0f;
  if (e.shrinkToFit && !e.fill) {
    // The largest even factor that keeps the element inside its parent; never above 1.
    const float w0 = e.size.x * k * p.scale.x * e.scale.x, h0 = e.size.y * k * p.scale.y * e.scale.y;
    float fit = 1;
    if (w0 > p.rect.w && w0 > 0) fit = std::min(fit, p.rect.w / w0);
    if (h0 > p.rect.h && h0 > 0) fit = std::min(fit, p.rect.h / h0);
    give *= std::max(fit, 0.0f);
  }
  Vec2 s{p.scale.x * e.scale.x * give, p.scale.y * e.scale.y * give};
  if (e.fill) {
    const float l = e.padding.left * k * p.scale.x, r = e.padding.right * k * p.scale.x;
    const float b = e.padding.bottom * k * p.scale.y, t = e.padding.top * k * p.scale.y;
    const float iw = std::max(p.rect.w - l - r, 0.0f), ih = std::max(p.rect.h - b - t, 0.0f);
    const float w = iw * e.scale.x * give, h = ih * e.scale.y * give;
    return {{p.rect.x + l + (iw - w) * 0.5f + e.offset.x * k * p.scale.x,
             p.rect.y + b + (ih - h) * 0.5f + e.offset.y * k * p.scale.y, w, h},
            s};
  }
  float w = e.size.x * k * s.x, h = e.size.y * k * s.y;
  float ax = p.rect.x + e.anchor.x * p.rect.w + e.offset.x * k * p.scale.x;
  float ay = p.rect.y + e.anchor.y * p.rect.h + e.offset.y * k * p.scale.y;
  return {{ax - e.pivot.x * w, ay - e.pivot.y * h, w, h}, s};
}

Layout ParentLayout(const UiRect& e, Vec2 screen, bool drawn) {
  if (const UiRect* parent = e.parentRect()) return LayoutOf(*parent, screen, drawn);
  if (e.fullScreen) return {{0, 0, screen.x, screen.y}, {1, 1}};
  // A top-level element keeps out of the notch, the rounded corners and the home indicator.
  const SafeInsets in = e.world().platform().SafeArea();
  const float l = std::clamp(in.left, 0.0f, screen.x), r = std::clamp(in.right, 0.0f, screen.x - l);
  const float b = std::clamp(in.bottom, 0.0f, screen.y), t = std::clamp(in.top, 0.0f, screen.y - b);
  return {{l, b, screen.x - l - r, screen.y - b - t}, {1, 1}};
}

Vec2 PivotPoint(const UiRect::Rect& r, Vec2 pivot) { return {r.x + pivot.x * r.w, r.y + pivot.y * r.h}; }

}  // namespace

// Pre-order from `o`; `top` is the sorting order of the top-level element above, if any.
void UiDrawOrder::Collect(GameObject& o, const int* top, std::vector<Placed>& out) {
  if (!o.activeInHierarchy()) return;
  int own = 0;
  if (UiRect* r = o.Get<UiRect>()) {
    if (!top) {
      own = r->sortingOrder;
      top = &own;
    }
    out.push_back({*top, out.size(), r});
  }
  for (GameObject* c : o.children()) Collect(*c, top, out);
}

UiDrawOrder::UiDrawOrder() {
  placed_.reserve(128);
  elements_.reserve(128);
  drawList_.reserve(128);
}

const std::vector<UiRect*>& UiDrawOrder::Elements(const World& world) {
  placed_.clear();
  for (GameObject* o : world.objects())
    if (!o->parent()) Collect(*o, nullptr, placed_);
  // Equal orders keep the hierarchy's order: the sequence number breaks the tie, so the sort
  // needs no buffer of its own as a stable one would.
  std::sort(placed_.begin(), placed_.end(),
            [](const Placed& a, const Placed& b) { return a.order != b.order ? a.order < b.order : a.seq < b.seq; });
  elements_.clear();
  for (const Placed& p : placed_) elements_.push_back(p.rect);
  return elements_;
}

const std::vector<const Component*>& UiDrawOrder::DrawList(const World& world) {
  drawList_.clear();
  for (const UiRect* r : Elements(world))
    for (const auto& c : r->gameObject().components())
      if ((dynamic_cast<const UiImage*>(c.get()) || dynamic_cast<const UiLabel*>(c.get())) && c->enabled())
        drawList_.push_back(c.get());
  return drawList_;
}

UiRect::Rect UiRect::ScreenRect(Vec2 screenSize) const { return LayoutOf(*this, screenSize).rect; }

UiRect::Rect UiRect::DrawnRect(Vec2 screenSize) const { return LayoutOf(*this, screenSize, true).rect; }

bool UiRect::drawnPressed() const {
  for (const UiRect* r = this; r; r = r->parentRect())
    if (IsPressedButton(*r)) return true;
  return false;
}

UiRect* UiRect::parentRect() const {
  for (GameObject* p = gameObject().parent(); p; p = p->parent())
    if (auto* r = p->Get<UiRect>()) return r;
  return nullptr;
}

Vec3 UiRect::WorldPosition() const {
  const Camera* cam = world().mainCamera();
  if (!cam) return {};
  Vec2 at = PivotPoint(ScreenRect(world().platform().ScreenSize()), pivot);
  Vec3 w = cam->ScreenToWorld({at.x, at.y, 0});
  return {w.x, w.y, 0};
}

void UiRect::PlaceAtWorld(Vec3 worldPoint) {
  const Camera* cam = world().mainCamera();
  if (!cam) return;
  const Vec2 screen = world().platform().ScreenSize();
  const Layout parent = ParentLayout(*this, screen, false);
  const float k = screen.x / kUiReferenceWidth;
  if (k == 0 || parent.scale.x == 0 || parent.scale.y == 0) return;
  Vec3 target = cam->WorldToScreen(worldPoint);
  Vec2 now = PivotPoint(ScreenRect(screen), pivot);
  offset.x += (target.x - now.x) / (k * parent.scale.x);
  offset.y += (target.y - now.y) / (k * parent.scale.y);
}

void UiPressDispatch::Dispatch(const World& world, const Input& input, Vec2 screenSize) {
  const bool down = input.touchCount() > 0;
  if (down && !wasDown_) {
    pressed_ = nullptr;
    Vec2 p = input.GetTouch(0).position;
    // The last in drawing order is the one on top.
    for (UiRect* r : order_.Elements(world)) {
      if (r->gameObject().destroyed()) continue;
      auto* b = r->gameObject().Get<UiButton>();
      if (b && b->enabled() && b->interactable && r->ScreenRect(screenSize).Contains(p)) pressed_ = b;
    }
  }
  if (down) lastTouch_ = input.GetTouch(0).position;
  // The pressed look follows the finger: on while it is on the button it went down on, off when
  // it slides away or lifts, and the lift presses only where the look was on.
  bool onIt = false;
  if (pressed_) {
    auto* r = pressed_->gameObject().Get<UiRect>();
    onIt = r && r->ScreenRect(screenSize).Contains(lastTouch_);
    pressed_->held_ = down && onIt;
  }
  if (!down && wasDown_ && pressed_) {
    UiButton* b = pressed_;
    pressed_ = nullptr;
    if (onIt) b->Press();
  }
  wasDown_ = down;
}

void UiPressDispatch::Forget(const std::function<bool(Component*)>& gone) {
  // A button going away needs no clearing: nothing draws it again.
  if (pressed_ && gone(pressed_)) pressed_ = nullptr;
}

void UiPressDispatch::Reset() {
  // Every button went with the scene.
  pressed_ = nullptr;
  wasDown_ = false;
}

bool UiButton::Press() {
  if (!interactable || !isActiveAndEnabled() || !onPress) return false;
  // Heard before the action, which may load another scene and take this button with it.
  if (pressSound) world().audio().PlayOneShot(*pressSound, kSoundPlayer, 1, 1);
  onPress();
  return true;
}

void UiButton::DumpState(StateWriter& w) const { w.Field("interactable", interactable); }
void UiButton::ListContent(ContentNames& names) const {
  if (pressSound) names.clips.push_back(pressSound->name);
}
void UiLabel::DumpState(StateWriter& w) const { w.Field("text", text); }
void TextLabel::DumpState(StateWriter& w) const { w.Field("text", text); }

}  // namespace gloop
