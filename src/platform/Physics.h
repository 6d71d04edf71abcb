#pragma once
// 2D colliders and trigger volumes. After every fixed step the world tests every collider
// against every trigger volume along the path each moved since the previous test, so a fast
// slime never skips a pellet between two steps; an entry is reported once per entry.
#include "platform/Component.h"
#include "platform/Math.h"

namespace gloop {

class Collider2D : public Component {
 public:
  /// A trigger volume reports entries instead of colliding.
  bool isTrigger = false;
  /// Offset from the object's position, world units at scale 1.
  Vec2 offset{0, 0};
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  /// Centre in world space.
  Vec2 worldCentre() const;
  /// The collider's shape at the world position `centre`, as a circle radius or box half-size.
  virtual bool isCircle() const = 0;
  /// Circle radius in world units (circles), scaled by the object's scale.
  virtual float worldRadius() const { return 0; }
  /// Box half extents in world units (boxes), scaled by the object's scale.
  virtual Vec2 worldHalfExtents() const { return {}; }

  // Sweep state kept by the world.
  Vec2 lastCentre{0, 0};
  bool hasLast = false;
};

class CircleCollider2D : public Collider2D {
 public:
  GLOOP_COMPONENT(CircleCollider2D)
  float radius = 0.5f;
  bool isCircle() const override { return true; }
  float worldRadius() const override;
};

class BoxCollider2D : public Collider2D {
 public:
  GLOOP_COMPONENT(BoxCollider2D)
  Vec2 size{1, 1};
  bool isCircle() const override { return false; }
  Vec2 worldHalfExtents() const override;
};

/// Whether a moving collider `a` (centre going from a0 to a1) touches `b` (b0 to b1) at any
/// point of the step. Exposed for tests.
bool SweptOverlap(const Collider2D& a, Vec2 a0, Vec2 a1, const Collider2D& b, Vec2 b0, Vec2 b1);

}  // namespace gloop
