#pragma once
// The screen-space interface layer: images, labels and buttons laid out on a portrait
// reference canvas 1080 pixels wide, scaled to the real screen's width.
#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Render.h"

namespace gloop {

/// Width of the reference canvas in pixels; heights follow the screen's aspect.
constexpr float kUiReferenceWidth = 1080;

/// Where an interface element sits: an anchor on the screen (0..1 each way, from the
/// bottom-left), an offset and a size in reference pixels, and a pivot inside the element.
class UiRect : public Component {
 public:
  GLOOP_COMPONENT(UiRect)
  Vec2 anchor{0.5f, 0.5f};
  Vec2 offset{0, 0};
  Vec2 size{100, 100};
  Vec2 pivot{0.5f, 0.5f};
  int sortingOrder = 0;
  /// The element's rectangle on the screen in pixels: left, bottom, width, height.
  struct Rect {
    float x, y, w, h;
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  };
  Rect ScreenRect(Vec2 screenSize) const;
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
  void DumpState(StateWriter& w) const override;
};

/// A control the player presses; a press is a touch that goes down and comes up on it.
class UiButton : public Component {
 public:
  GLOOP_COMPONENT(UiButton)
  bool interactable = true;
  std::function<void()> onPress;
  /// Presses the button when it is interactable and active; returns whether it acted.
  bool Press();
  void DumpState(StateWriter& w) const override;
};

}  // namespace gloop
