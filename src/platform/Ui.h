#pragma once
// The screen-space interface layer: images, labels and buttons laid out on a portrait
// reference canvas 1080 pixels wide, scaled to the real screen's width.
//
// Elements form a hierarchy: an element whose object has an ancestor with a `UiRect` (its parent
// element) is laid out inside that element's rectangle and scaled with it; an element without
// one (a top-level element) is laid out on the screen. The layer draws top-level elements by
// `sortingOrder`, equal orders in hierarchy order; each draws before its children, children in
// sibling order, so a nested element draws with its top-level element whatever its own order.
#include <functional>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Render.h"

namespace gloop {

/// Width of the reference canvas in pixels; heights follow the screen's aspect.
constexpr float kUiReferenceWidth = 1080;
/// A pressed button is drawn at this scale of itself, so the finger sees it give way.
constexpr float kUiPressedScale = 0.94f;
/// A pressed button's pictures have their colour (not their alpha) multiplied by this.
constexpr float kUiPressedShade = 0.8f;

class Input;
class World;

/// Where an interface element sits: an anchor in its parent element's rectangle or on the screen
/// (0..1 each way, from the bottom-left), an offset and a size in reference pixels, a pivot inside
/// the element and a scale around it.
class UiRect : public Component {
 public:
  GLOOP_COMPONENT(UiRect)
  Vec2 anchor{0.5f, 0.5f};
  /// Reference pixels, scaled by the parent elements' scales.
  Vec2 offset{0, 0};
  /// Reference pixels, scaled by this element's and its parents' scales.
  Vec2 size{100, 100};
  Vec2 pivot{0.5f, 0.5f};
  /// Factors on the element and everything inside it, around the pivot.
  Vec2 scale{1, 1};
  /// Orders top-level elements; higher draws on top. Nested elements draw with their top one.
  int sortingOrder = 0;
  /// The element takes its parent's whole rectangle (a top-level one the screen's safe
  /// rectangle, or the whole screen with `fullScreen`) less `padding`: anchor, size and pivot go
  /// unused; the offset still moves it and the scale still sizes it, around its middle.
  bool fill = false;
  /// With `fill`: reference pixels kept free inside each edge of the parent's rectangle.
  struct Padding {
    float left = 0, top = 0, right = 0, bottom = 0;
  } padding;
  /// A top-level element laid out on the whole screen, its unsafe edges included (a backdrop,
  /// the band behind the top bar). Every other top-level element keeps to the safe rectangle.
  bool fullScreen = false;
  /// The element shrinks, evenly and never below nothing, until it fits inside its parent's
  /// rectangle (a grid on a screen shorter than it was drawn for); it never grows.
  bool shrinkToFit = false;
  /// Drawn over or under other elements on purpose (a backdrop, a backing band, a pop-up
  /// panel): the layout check compares neither it nor what it holds with anything outside it.
  bool stacked = false;
  /// The element's rectangle on the screen in pixels: left, bottom, width, height.
  struct Rect {
    float x, y, w, h;
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  };
  /// The rectangle on a screen of `screenSize` pixels, through the parent elements.
  Rect ScreenRect(Vec2 screenSize) const;
  /// The rectangle as it is drawn: `ScreenRect` with every pressed button among this element and
  /// its parents shrunk by `kUiPressedScale` around its pivot. Touches go by `ScreenRect`.
  Rect DrawnRect(Vec2 screenSize) const;
  /// Whether this element or a parent element is a pressed button (`UiButton::pressed`), so its
  /// pictures are drawn shaded by `kUiPressedShade`.
  bool drawnPressed() const;
  /// The parent element: the nearest ancestor's `UiRect`, or nullptr for a top-level element.
  /// Valid while that ancestor lives.
  UiRect* parentRect() const;
  /// The world point (world units, z = 0) the main camera shows under the element's pivot, so a
  /// world object placed there sits on the element. The origin when there is no main camera.
  Vec3 WorldPosition() const;
  /// Moves the element (its offset) so that its pivot lies over the world point `world` as the
  /// main camera shows it. Nothing moves when there is no main camera or a parent scale is 0.
  void PlaceAtWorld(Vec3 world);
};

/// A picture on the interface layer.
class UiImage : public Component {
 public:
  GLOOP_COMPONENT(UiImage)
  Picture picture;
  Color color{1, 1, 1, 1};
  void ListContent(ContentNames& names) const override { names.pictures.push_back(picture.name); }
};

/// Text on the interface layer.
class UiLabel : public Component {
 public:
  GLOOP_COMPONENT(UiLabel)
  std::string text;
  Color color{1, 1, 1, 1};
  /// Line height in reference pixels.
  float fontSize = 60;
  TextAlign align = TextAlign::Center;
  /// A text the player must read to play (a hint, a price, a control's word): the layout check
  /// holds it to a larger least size than the rest.
  bool mustRead = false;
  void DumpState(StateWriter& w) const override;
};

/// A control the player presses; a press is a touch that goes down and comes up on it.
class UiButton : public Component {
 public:
  GLOOP_COMPONENT(UiButton)
  bool interactable = true;
  std::function<void()> onPress;
  /// Played as the button acts, so every control answers the finger by ear as well as by its
  /// pressed look (none: a control whose action has a sound of its own).
  ClipRef pressSound;
  /// Presses the button when it is interactable and active; returns whether it acted.
  bool Press();
  /// Whether the first touch went down on this button and is on it now, the button still
  /// interactable and active: the moment a lift would press it. Set by `UiPressDispatch` each
  /// frame; only the drawing reads it.
  bool pressed() const { return held_ && interactable && isActiveAndEnabled(); }
  void DumpState(StateWriter& w) const override;
  void ListContent(ContentNames& names) const override;
  /// The player name the press sounds are played on.
  static constexpr const char* kSoundPlayer = "interface";

 private:
  friend class UiPressDispatch;
  bool held_ = false;
};

/// The interface in drawing order, made again on each call into room kept from the call before,
/// so that a caller that asks every frame allocates nothing once the lists have grown. Each list
/// is valid until the next call, as long as the snapshot it is:
/// - `Elements`: the interface elements of the world's active objects in drawing order (see the
///   top of this file), destroyed objects included until their end of frame;
/// - `DrawList`: the images and labels the interface layer draws this frame, bottom first: the
///   enabled `UiImage` and `UiLabel` components of `Elements`, each object's in the order they
///   were added.
class UiDrawOrder {
 public:
  /// Made with room for a busy interface, so the first frame that reads it (the first press)
  /// finds it.
  UiDrawOrder();
  const std::vector<UiRect*>& Elements(const World& world);
  const std::vector<const Component*>& DrawList(const World& world);

 private:
  struct Placed {
    int order;
    size_t seq;
    UiRect* rect;
  };
  static void Collect(GameObject& o, const int* top, std::vector<Placed>& out);
  std::vector<Placed> placed_;
  std::vector<UiRect*> elements_;
  std::vector<const Component*> drawList_;
};

/// Turns touches into button presses. A press is a touch that goes down on an interactable
/// button and comes up on it; where buttons overlap, the one drawn on top takes it.
class UiPressDispatch {
 public:
  /// Reads this frame's first touch against the world's buttons on a screen of `screenSize`
  /// pixels; presses the button when a touch that went down on it comes up on it, and marks it
  /// `pressed` while the touch is down on it.
  void Dispatch(const World& world, const Input& input, Vec2 screenSize);
  /// Forgets the button being pressed if `gone` says it is going away.
  void Forget(const std::function<bool(Component*)>& gone);
  /// Forgets everything (a scene load).
  void Reset();

 private:
  UiButton* pressed_ = nullptr;
  bool wasDown_ = false;
  Vec2 lastTouch_{};
  UiDrawOrder order_;
};

}  // namespace gloop
