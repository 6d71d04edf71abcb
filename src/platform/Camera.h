#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

namespace gloop {

/// An orthographic camera looking along +z from its object's position.
class Camera : public Component {
 public:
  GLOOP_COMPONENT(Camera)
  /// Half the visible height, world units.
  float orthographicSize = 5;
  /// The colour the frame is cleared to before drawing.
  Color clearColor{0, 0, 0, 1};
  /// The main camera converts touches and draws the scene.
  bool isMain = true;
  /// A screen point (pixels, origin bottom-left; z = distance from the camera in world units)
  /// to a world point.
  Vec3 ScreenToWorld(Vec3 screen) const;
  /// A world point to a screen point (pixels, origin bottom-left; z = distance from the camera).
  Vec3 WorldToScreen(Vec3 world) const;
  /// World units per screen pixel.
  float unitsPerPixel() const;
};

}  // namespace gloop
