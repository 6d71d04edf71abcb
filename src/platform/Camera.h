#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

namespace gloop {

/// An orthographic camera looking along +z from its object's position.
///
/// The view is laid out for a portrait screen 9 wide by 16 high and fills any portrait screen
/// between 9:21 and 3:4: it is always as wide as at 9:16, so both side walls stay at the
/// screen's edges, and its bottom edge stays where it is at 9:16, so whatever leaves the bottom
/// of one screen leaves the bottom of every screen. A taller screen shows more above, a wider
/// one less (below, with `keepTop`).
class Camera : public Component {
 public:
  GLOOP_COMPONENT(Camera)
  /// The screen shape (width / height) `orthographicSize` is given for.
  static constexpr float kReferenceAspect = 9.0f / 16.0f;
  /// The tallest and the widest screen shapes the view fills; beyond them the game's screen is
  /// the largest rectangle of the limiting shape, centred in the window (see `FitScreen`).
  static constexpr int kTallestW = 9, kTallestH = 21, kWidestW = 3, kWidestH = 4;

  /// Half the visible height on a 9:16 screen, world units. The visible width is
  /// 2 × orthographicSize × 9/16 on every screen.
  float orthographicSize = 5;
  /// The colour the frame is cleared to before drawing.
  Color clearColor{0, 0, 0, 1};
  /// The main camera converts touches and draws the scene.
  bool isMain = true;
  /// The view keeps its top edge, not its bottom, where a 9:16 screen has it (a scene whose
  /// world hangs from the top of the screen).
  bool keepTop = false;

  /// The world rectangle the camera shows, world units.
  struct View {
    float left, bottom, right, top;
  };
  /// What the camera shows on a screen of `screenSize` pixels (the platform's screen by default).
  View VisibleRect(Vec2 screenSize) const;
  View VisibleRect() const;
  /// A screen point (pixels, origin bottom-left; z = distance from the camera in world units)
  /// to a world point.
  Vec3 ScreenToWorld(Vec3 screen) const;
  /// A world point to a screen point (pixels, origin bottom-left; z = distance from the camera).
  Vec3 WorldToScreen(Vec3 world) const;
  /// World units per screen pixel.
  float unitsPerPixel() const;

  /// Where the game's screen sits in a window: pixels from the window's left and bottom edges,
  /// and its size.
  struct ScreenFit {
    int x = 0, y = 0, w = 0, h = 0;
  };
  /// The whole window when its shape lies between 9:21 and 3:4; a taller window gets bands
  /// above and below a 9:21 screen, a wider one bands beside a 3:4 screen.
  static ScreenFit FitScreen(int windowW, int windowH);

 private:
  // World units per pixel and how far the view's centre sits above the camera, world units.
  struct Scale {
    float unitsPerPixel, lift;
  };
  Scale ScaleFor(Vec2 screenSize) const;
};

}  // namespace gloop
