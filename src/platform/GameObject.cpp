/*
 * Keeps the object hierarchy consistent and converts points between local and world space. Only
 * local transforms are stored, so world values are worked out by recursing through the parents on
 * each call, while the effective active flag is cached and must be refreshed down the subtree
 * whenever a flag or parent changes. Changes to activity, attached components and enabled state
 * are stored here first and then reported to the world, so that it sees the new state. Sequences
 * go to the world's list under the component that started them.
 */
#include "platform/GameObject.h"

#include <algorithm>
#include <cmath>

#include "platform/Refusal.h"
#include "platform/World.h"

namespace gloop {

namespace {

// Rotation of a point by Euler angles in degrees: z first, then x, then y, as the scenes'
// rotations are authored.
Vec3 Rotate(Vec3 e, Vec3 p) {
  if (e.x == 0 && e.y == 0 && e.z == 0) return p;
  float cz = std::cos(e.z * kDegToRad), sz = std::sin(e.z * kDegToRad);
  Vec3 a{p.x * cz - p.y * sz, p.x * sz + p.y * cz, p.z};
  float cx = std::cos(e.x * kDegToRad), sx = std::sin(e.x * kDegToRad);
  Vec3 b{a.x, a.y * cx - a.z * sx, a.y * sx + a.z * cx};
  float cy = std::cos(e.y * kDegToRad), sy = std::sin(e.y * kDegToRad);
  return {b.x * cy + b.z * sy, b.y, -b.x * sy + b.z * cy};
}

// Undoes Rotate by turning through the negated angles in reverse order: y, then x, then z.
Vec3 Unrotate(Vec3 e, Vec3 p) {
  if (e.x == 0 && e.y == 0 && e.z == 0) return p;
  float cy = std::cos(-e.y * kDegToRad), sy = std::sin(-e.y * kDegToRad);
  Vec3 b{p.x * cy + p.z * sy, p.y, -p.x * sy + p.z * cy};
  float cx = std::cos(-e.x * kDegToRad), sx = std::sin(-e.x * kDegToRad);
  Vec3 a{b.x, b.y * cx - b.z * sx, b.y * sx + b.z * cx};
  float cz = std::cos(-e.z * kDegToRad), sz = std::sin(-e.z * kDegToRad);
  return {a.x * cz - a.y * sz, a.x * sz + a.y * cz, a.z};
}

// An axis scaled to zero has no inverse; it maps to 0, which keeps infinities and NaN out of local
// positions.
float SafeDiv(float a, float b) { return b != 0 ? a / b : 0; }

}  // namespace

GameObject::GameObject(World& world, std::string name, uint64_t order)
    : world_(&world), name_(std::move(name)), order_(order) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  bool was = activeInHierarchy_;
  activeSelf_ = value;
  // A root object counts as having an active parent. Under an inactive parent only activeSelf_
  // changes, so the world is told nothing.
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
  if (was != activeInHierarchy_) world_->ObjectActiveChanged(*this, was);
}

// Rewrites the cached flag for the whole subtree without notifying; callers compare the top
// object's flag before and after and report that one change.
void GameObject::RefreshActive(bool parentActive) {
  activeInHierarchy_ = parentActive && activeSelf_;
  for (GameObject* c : children_) c->RefreshActive(activeInHierarchy_);
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPosition) {
  if (parent == parent_) return;
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) {
      // A cycle would lose the object from the hierarchy.
      ReportRefusal("moving " + Path() + " under " + parent->Path() + ", which is itself or inside it");
      return;
    }
  // Must be read before parent_ changes, since position() goes through the current parent. Only
  // the position can be kept: local rotation and scale now apply under the new parent.
  Vec3 world = position();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorldPosition) SetPosition(world);
  bool was = activeInHierarchy_;
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
  if (was != activeInHierarchy_) world_->ObjectActiveChanged(*this, was);
}

void GameObject::SetAsFirstSibling() {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  sib.insert(sib.begin(), this);
}

// Takes the first live child matching each name and never backtracks: with two children "a", "a/b"
// searches only the first. An empty path gives the object itself.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (GameObject* c : cur->children_)
      if (!c->destroyed_ && c->name_ == head) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(cur);
}

std::string GameObject::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

void GameObject::SetPosition(Vec3 world) { localPosition = parent_ ? parent_->InverseTransformPoint(world) : world; }

// Scale, rotate, then offset, before the parent does the same. With scale 2, z at 90 and
// localPosition (1,0,0), the point (1,0,0) becomes (2,0,0), (0,2,0), then (1,2,0).
Vec3 GameObject::TransformPoint(Vec3 local) const {
  Vec3 p = Rotate(localEulerAngles, local.Scaled(localScale)) + localPosition;
  return parent_ ? parent_->TransformPoint(p) : p;
}

// Runs the steps backwards, so the outermost parent's transform is undone first.
Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
  Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  Vec3 r = Unrotate(localEulerAngles, p - localPosition);
  return {SafeDiv(r.x, localScale.x), SafeDiv(r.y, localScale.y), SafeDiv(r.z, localScale.z)};
}

Vec3 GameObject::lossyScale() const { return parent_ ? parent_->lossyScale().Scaled(localScale) : localScale; }

float GameObject::worldRotationZ() const { return (parent_ ? parent_->worldRotationZ() : 0) + localEulerAngles.z; }

void GameObject::Attach(std::unique_ptr<Component> c) {
  // The owner is set before the world hears of the component, whose world() depends on it.
  c->object_ = this;
  Component& ref = *c;
  components_.push_back(std::move(c));
  world_->ComponentAttached(ref);
}

// ---- Component

World& Component::world() const { return object_->world(); }

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  object_->world().ComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyPending_ && object_->activeInHierarchy(); }

void Component::StartSequence(Sequence sequence) {
  if (sequence.done()) return;
  object_->world().sequences().Add(this, sequence.release(), object_->world().time());
}

void Component::StopAllSequences() { object_->world().sequences().Remove(this); }

}  // namespace gloop
