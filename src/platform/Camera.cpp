#include "platform/Camera.h"

#include "platform/GameObject.h"
#include "platform/Platform.h"
#include "platform/World.h"

namespace gloop {

float Camera::unitsPerPixel() const {
  Vec2 s = world().platform().ScreenSize();
  return s.y > 0 ? orthographicSize * 2 / s.y : 0;
}

Vec3 Camera::ScreenToWorld(Vec3 screen) const {
  Vec2 s = world().platform().ScreenSize();
  Vec3 c = gameObject().position();
  float upp = unitsPerPixel();
  return {c.x + (screen.x - s.x * 0.5f) * upp, c.y + (screen.y - s.y * 0.5f) * upp, c.z + screen.z};
}

Vec3 Camera::WorldToScreen(Vec3 w) const {
  Vec2 s = world().platform().ScreenSize();
  Vec3 c = gameObject().position();
  float upp = unitsPerPixel();
  if (upp <= 0) return {};
  return {(w.x - c.x) / upp + s.x * 0.5f, (w.y - c.y) / upp + s.y * 0.5f, w.z - c.z};
}

}  // namespace gloop
