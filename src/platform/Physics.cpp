#include "platform/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/World.h"

namespace gloop {

void Collider2D::OnEnable() { world().triggers().Add(this); }
void Collider2D::OnDisable() { world().triggers().Remove(this); }
void Collider2D::OnDestroy() { world().triggers().Remove(this); }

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

// ---------------------------------------------------------------- the trigger sweep

void TriggerSweep::Add(Collider2D* c) {
  ToggleInBuildOrder(colliders_, c, true);
  c->hasLast = false;
}

void TriggerSweep::Remove(Collider2D* c) {
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
  contacts_.erase(
      std::remove_if(contacts_.begin(), contacts_.end(), [c](const Contact& k) { return k.a == c || k.b == c; }),
      contacts_.end());
}

namespace {
// More colliders than a scene holds at once (the game scene's rows, pellets and rings in view),
// and more pairs touching at once.
constexpr size_t kColliderRoom = 256, kContactRoom = 64;
}  // namespace

TriggerSweep::TriggerSweep() {
  colliders_.reserve(kColliderRoom);
  contacts_.reserve(kContactRoom);
  pass_.tested.reserve(kColliderRoom);
  pass_.now.reserve(kColliderRoom);
  pass_.entries.reserve(kContactRoom);
}

void TriggerSweep::Forget(const std::function<bool(Component*)>& gone) {
  colliders_.erase(std::remove_if(colliders_.begin(), colliders_.end(), [&](Collider2D* c) { return gone(c); }),
                   colliders_.end());
  contacts_.erase(
      std::remove_if(contacts_.begin(), contacts_.end(), [&](const Contact& k) { return gone(k.a) || gone(k.b); }),
      contacts_.end());
}

bool TriggerSweep::Contains(const Collider2D* c) const {
  return std::find(colliders_.begin(), colliders_.end(), c) != colliders_.end();
}

void TriggerSweep::Warp(GameObject& root) {
  for (auto& comp : root.components())
    if (auto* c = dynamic_cast<Collider2D*>(comp.get())) {
      // The next sweep starts here: the jump is skipped, any later motion is still swept.
      c->lastCentre = c->worldCentre();
      c->hasLast = true;
    }
  for (GameObject* ch : root.children()) Warp(*ch);
}

void TriggerSweep::Test() {
  if (testing_) {
    Pass nested;
    Test(nested);
    return;
  }
  testing_ = true;
  Test(pass_);
  testing_ = false;
}

void TriggerSweep::Test(Pass& pass) {
  // Snapshot: entry routines may disable colliders or spawn new ones.
  std::vector<Collider2D*>& tested = pass.tested;
  tested.assign(colliders_.begin(), colliders_.end());
  std::vector<Vec2>& now = pass.now;
  now.resize(tested.size());
  for (size_t i = 0; i < tested.size(); ++i) now[i] = tested[i]->worldCentre();
  std::vector<Entry>& entries = pass.entries;
  entries.clear();
  for (size_t i = 0; i < tested.size(); ++i) {
    Collider2D* a = tested[i];
    if (a->isTrigger || !a->started()) continue;
    Vec2 a0 = a->hasLast ? a->lastCentre : now[i];
    for (size_t j = 0; j < tested.size(); ++j) {
      Collider2D* b = tested[j];
      if (!b->isTrigger || !b->started() || &b->gameObject() == &a->gameObject()) continue;
      Vec2 b0 = b->hasLast ? b->lastCentre : now[j];
      bool touched = SweptOverlap(*a, a0, now[i], *b, b0, now[j]);
      bool overlapsNow = SweptOverlap(*a, now[i], now[i], *b, now[j], now[j]);
      auto it =
          std::find_if(contacts_.begin(), contacts_.end(), [a, b](const Contact& k) { return k.a == a && k.b == b; });
      bool known = it != contacts_.end();
      if (touched && !known) {
        entries.push_back({a, b});
        if (overlapsNow) contacts_.push_back({a, b});
      } else if (known && !overlapsNow) {
        contacts_.erase(it);
      }
    }
  }
  for (size_t i = 0; i < tested.size(); ++i) {
    tested[i]->lastCentre = now[i];
    tested[i]->hasLast = true;
  }
  auto notify = [](GameObject& o, Collider2D& other) {
    for (size_t k = 0; k < o.components().size(); ++k) {
      Component* c = o.components()[k].get();
      if (c->started() && c->isActiveAndEnabled()) c->OnTriggerEnter2D(other);
    }
  };
  // Either side may have gone away in an earlier entry of this same test: switched off, or its
  // object already doomed (a pellet eaten by the first of two colliders).
  auto present = [this](Collider2D* c) { return !c->gameObject().destroyed() && Contains(c); };
  for (const Entry& e : entries) {
    if (!present(e.mover) || !present(e.volume)) continue;
    GameObject& mo = e.mover->gameObject();
    GameObject& vo = e.volume->gameObject();
    bool moverFirst = mo.order() < vo.order();
    notify(moverFirst ? mo : vo, moverFirst ? *e.volume : *e.mover);
    if (!present(e.mover) || !present(e.volume)) continue;
    notify(moverFirst ? vo : mo, moverFirst ? *e.mover : *e.volume);
  }
}

}  // namespace gloop
