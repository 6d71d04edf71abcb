#include "platform/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/World.h"

namespace gloop {

void Collider2D::OnEnable() { world().RegisterCollider(this); }
void Collider2D::OnDisable() { world().UnregisterCollider(this); }
void Collider2D::OnDestroy() { world().UnregisterCollider(this); }

Vec2 Collider2D::worldCentre() const {
  Vec3 s = gameObject().lossyScale();
  return gameObject().position().xy() + Vec2{offset.x * s.x, offset.y * s.y};
}

float CircleCollider2D::worldRadius() const {
  Vec3 s = gameObject().lossyScale();
  return radius * std::max(std::fabs(s.x), std::fabs(s.y));
}

Vec2 BoxCollider2D::worldHalfExtents() const {
  Vec3 s = gameObject().lossyScale();
  return {size.x * 0.5f * std::fabs(s.x), size.y * 0.5f * std::fabs(s.y)};
}

namespace {

// Squared distance from point p to the segment a-b.
float SegmentPointDist2(Vec2 a, Vec2 b, Vec2 p) {
  Vec2 d = b - a;
  float len2 = d.x * d.x + d.y * d.y;
  float t = len2 > 0 ? std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / len2, 0.0f, 1.0f) : 0.0f;
  Vec2 q = a + d * t - p;
  return q.x * q.x + q.y * q.y;
}

// Whether the segment a-b meets the axis-aligned box centred at the origin with half extents h.
bool SegmentHitsBox(Vec2 a, Vec2 b, Vec2 h) {
  float t0 = 0, t1 = 1;
  Vec2 d = b - a;
  const float lo[2] = {-h.x, -h.y}, hi[2] = {h.x, h.y}, s[2] = {a.x, a.y}, v[2] = {d.x, d.y};
  for (int k = 0; k < 2; ++k) {
    if (std::fabs(v[k]) < 1e-12f) {
      if (s[k] < lo[k] || s[k] > hi[k]) return false;
      continue;
    }
    float u0 = (lo[k] - s[k]) / v[k], u1 = (hi[k] - s[k]) / v[k];
    if (u0 > u1) std::swap(u0, u1);
    t0 = std::max(t0, u0);
    t1 = std::min(t1, u1);
    if (t0 > t1) return false;
  }
  return true;
}

// Distance-squared from the segment a-b to the box centred at the origin with half extents h
// is at most r*r: the box grown by a rounded rim of radius r.
bool SegmentNearBox(Vec2 a, Vec2 b, Vec2 h, float r) {
  if (!SegmentHitsBox(a, b, {h.x + r, h.y})) {
    if (!SegmentHitsBox(a, b, {h.x, h.y + r})) {
      const Vec2 corners[4] = {{h.x, h.y}, {-h.x, h.y}, {h.x, -h.y}, {-h.x, -h.y}};
      for (Vec2 c : corners)
        if (SegmentPointDist2(a, b, c) <= r * r) return true;
      return false;
    }
  }
  return true;
}

}  // namespace

bool SweptOverlap(const Collider2D& a, Vec2 a0, Vec2 a1, const Collider2D& b, Vec2 b0, Vec2 b1) {
  // Work in b's frame: the relative path of a's centre from d0 to d1 against b at the origin.
  Vec2 d0 = a0 - b0, d1 = a1 - b1;
  if (a.isCircle() && b.isCircle()) {
    float r = a.worldRadius() + b.worldRadius();
    return SegmentPointDist2(d0, d1, {0, 0}) <= r * r;
  }
  if (a.isCircle()) return SegmentNearBox(d0, d1, b.worldHalfExtents(), a.worldRadius());
  if (b.isCircle()) return SegmentNearBox(-d0, -d1, a.worldHalfExtents(), b.worldRadius());
  Vec2 ha = a.worldHalfExtents(), hb = b.worldHalfExtents();
  return SegmentHitsBox(d0, d1, ha + hb);
}

}  // namespace gloop
