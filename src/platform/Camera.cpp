#include "platform/Camera.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Platform.h"
#include "platform/World.h"

namespace gloop {

Camera::Scale Camera::ScaleFor(Vec2 s) const {
  if (s.x <= 0 || s.y <= 0) return {0, 0};
  // The visible height against the one at 9:16 (exactly 1 there, so a 9:16 screen maps points
  // bit for bit as a camera of half height `orthographicSize` always has).
  const float k = kReferenceAspect * s.y / s.x;
  const float halfHeight = orthographicSize * k;
  // The kept edge stays where a 9:16 screen has it; the other one moves with the screen's shape.
  return {halfHeight * 2 / s.y, keepTop ? orthographicSize - halfHeight : halfHeight - orthographicSize};
}

float Camera::unitsPerPixel() const { return ScaleFor(world().platform().ScreenSize()).unitsPerPixel; }

Camera::View Camera::VisibleRect(Vec2 screenSize) const {
  // The screen's corners through the same mapping as every point.
  const Vec3 c = gameObject().position();
  const Scale k = ScaleFor(screenSize);
  const float halfW = screenSize.x * 0.5f * k.unitsPerPixel, halfH = screenSize.y * 0.5f * k.unitsPerPixel;
  return {c.x - halfW, c.y + k.lift - halfH, c.x + halfW, c.y + k.lift + halfH};
}

Camera::View Camera::VisibleRect() const { return VisibleRect(world().platform().ScreenSize()); }

Vec3 Camera::ScreenToWorld(Vec3 screen) const {
  Vec2 s = world().platform().ScreenSize();
  Vec3 c = gameObject().position();
  const Scale k = ScaleFor(s);
  return {c.x + (screen.x - s.x * 0.5f) * k.unitsPerPixel, c.y + k.lift + (screen.y - s.y * 0.5f) * k.unitsPerPixel,
          c.z + screen.z};
}

Vec3 Camera::WorldToScreen(Vec3 w) const {
  Vec2 s = world().platform().ScreenSize();
  Vec3 c = gameObject().position();
  const Scale k = ScaleFor(s);
  if (k.unitsPerPixel <= 0) return {};
  return {(w.x - c.x) / k.unitsPerPixel + s.x * 0.5f, (w.y - c.y - k.lift) / k.unitsPerPixel + s.y * 0.5f, w.z - c.z};
}

Camera::ScreenFit Camera::FitScreen(int windowW, int windowH) {
  const int w = std::max(0, windowW), h = std::max(0, windowH);
  ScreenFit f{0, 0, w, h};
  // Whole-number comparisons, so a window of exactly a limiting shape is filled.
  if (w * kTallestH < h * kTallestW)
    f.h = std::min(h, (w * kTallestH + kTallestW / 2) / kTallestW);
  else if (w * kWidestH > h * kWidestW)
    f.w = std::min(w, (h * kWidestW + kWidestH / 2) / kWidestH);
  f.x = (w - f.w) / 2;
  f.y = (h - f.h) / 2;
  return f;
}

}  // namespace gloop
