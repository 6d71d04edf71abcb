#pragma once
// 2D colliders and trigger volumes, and the trigger sweep that reports entries.
//
// The sweep's rules:
// - It runs after every fixed step (and when a component asks, `World::TestTriggersNow`). Every
//   enabled non-trigger collider is tested against every enabled trigger volume on another object.
// - Why it sweeps: a fast slime moves more than a pellet's size between two tests. So each
//   collider is tested along the straight path its centre took since the previous test, in the
//   volume's moving frame, and whatever it passed through it has entered.
// - An entry is reported once per entry: a pair that still overlaps at the end of a test is
//   remembered and reports nothing more until it has stopped overlapping at a test.
// - Entry order: pairs in build order of the mover, then of the volume. Each entry goes to both
//   objects, the one built first first, to every active, enabled, started component on it. An
//   entry whose collider was switched off or whose object was doomed by an earlier entry of the
//   same test is dropped.
// - A collider whose own start has not run yet takes part in no pair; its path is still followed,
//   so once started it enters what it passed through or stands in. No component hears of an entry
//   before its start routine has run.
// - Warps: `Warp` makes a jump (a row shift, a re-parenting) pass through nothing: the next test
//   sweeps from where the collider stands at the warp. A component about to jump runs a test
//   first, so the real motion before the jump is still swept.
#include <functional>
#include <vector>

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

  // Sweep state kept by the trigger sweep: the centre at the previous test.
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

/// The enabled colliders of the scene and the pairs that overlap; owned by the world.
class TriggerSweep {
 public:
  TriggerSweep();
  /// A collider joins when it is enabled; its first test starts from where it then stands.
  void Add(Collider2D* c);
  /// A collider leaves when it is disabled or destroyed, and its remembered pairs with it.
  void Remove(Collider2D* c);
  /// Drops every collider for which `gone` says yes, without calling it back.
  void Forget(const std::function<bool(Component*)>& gone);
  /// Whether `c` is taking part now.
  bool Contains(const Collider2D* c) const;
  /// Forgets the motion of every collider under `root` so far.
  void Warp(GameObject& root);
  /// Tests every pair along its path since the previous test and reports the entries.
  void Test();

 private:
  struct Contact {
    Collider2D* a;
    Collider2D* b;
  };
  struct Entry {
    Collider2D* mover;
    Collider2D* volume;
  };
  // What one test works on: the colliders as it began, where they stand, the entries found.
  struct Pass {
    std::vector<Collider2D*> tested;
    std::vector<Vec2> now;
    std::vector<Entry> entries;
  };
  void Test(Pass& pass);
  std::vector<Collider2D*> colliders_;  // build order
  std::vector<Contact> contacts_;
  // Reused by every test, made with room for a busy scene, so a test allocates nothing; a test
  // asked for by an entry routine of another works on a pass of its own.
  Pass pass_;
  bool testing_ = false;
};

}  // namespace gloop
