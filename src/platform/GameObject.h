#pragma once
// Scene objects: a name, an active flag, a place in the hierarchy, a local transform and the
// components attached to it.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace gloop {

class World;

class GameObject {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  /// The object's name; the reference is valid until the next `SetName` or the object's end.
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  World& world() const { return *world_; }
  /// Creation number: components run in this order within each phase.
  uint64_t order() const { return order_; }

  bool activeSelf() const { return activeSelf_; }
  /// Active itself and all its parents.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Activates or deactivates; enable or disable routines run for the affected components.
  void SetActive(bool value);
  /// True from the moment destruction is requested.
  bool destroyed() const { return destroyed_; }

  GameObject* parent() const { return parent_; }
  /// The children in sibling order (the interface draws them in this order). The list changes
  /// when a child is added, moved or destroyed: do not keep the reference across such a change.
  const std::vector<GameObject*>& children() const { return children_; }
  /// Moves under `parent` (nullptr: the root); keeps the world position when asked. Moving an
  /// object under itself or its own descendant is refused (and said so in a debug build).
  void SetParent(GameObject* parent, bool keepWorldPosition = true);
  /// Moves to be its parent's first child, drawn beneath its siblings on the interface. A root
  /// object stays where it is.
  void SetAsFirstSibling();
  /// A descendant by a path of names separated by '/', or nullptr. The pointer is valid until
  /// the end of the frame in which that object is destroyed.
  GameObject* Find(std::string_view path) const;
  /// The names from the root, separated by '/'.
  std::string Path() const;

  // Local transform, relative to the parent: world units, degrees, factors.
  Vec3 localPosition;
  Vec3 localEulerAngles;
  Vec3 localScale{1, 1, 1};

  /// World position, through the parents' positions, rotations and scales.
  Vec3 position() const { return parent_ ? parent_->TransformPoint(localPosition) : localPosition; }
  /// Sets the world position (converted into the parent's space).
  void SetPosition(Vec3 world);
  /// Moves by a world-space offset.
  void Translate(Vec3 worldOffset) { SetPosition(position() + worldOffset); }
  /// A point in this object's space to world space.
  Vec3 TransformPoint(Vec3 local) const;
  /// A world point into this object's space.
  Vec3 InverseTransformPoint(Vec3 world) const;
  /// The product of the scales up the hierarchy.
  Vec3 lossyScale() const;
  /// Sum of the z rotations up the hierarchy, degrees (enough for the game's 2D drawing).
  float worldRotationZ() const;

  /// Attaches a new component; outside a scene build its wake and enable routines run at once.
  template <class T, class... Args>
  T& Add(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    c->steps_ = Component::StepsOf<T>();
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  /// The first component of type T, or nullptr. The pointer is valid until the component is
  /// destroyed (at the end of the frame in which that is asked for, or with its object).
  template <class T>
  T* Get() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) return t;
    return nullptr;
  }
  /// The first component of type T on this object or a descendant, or nullptr.
  template <class T>
  T* GetInChildren() const {
    if (T* t = Get<T>()) return t;
    for (GameObject* ch : children_)
      if (T* t = ch->GetInChildren<T>()) return t;
    return nullptr;
  }
  /// The components in the order they were added. Adding or removing one changes the list: do
  /// not keep the reference across a routine that may do so.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  GameObject(World& world, std::string name, uint64_t order);
  void Attach(std::unique_ptr<Component> c);
  void RefreshActive(bool parentActive);

  World* world_;
  std::string name_;
  uint64_t order_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool freeing_ = false;  // its memory goes in this destruction: the engine forgets it first
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

/// Build order: whether `a`'s object was created before `b`'s. Within every phase components run
/// in this order, and those of one object in the order they were added (sort it stably).
inline bool BuiltBefore(const Component* a, const Component* b) {
  return a->gameObject().order() < b->gameObject().order();
}

/// Adds `item` to (on) or removes it from (off) a list kept in build order, so what the world
/// advances from the list advances in the same order every run.
template <class T>
void ToggleInBuildOrder(std::vector<T*>& list, T* item, bool on) {
  auto it = std::find(list.begin(), list.end(), item);
  if (on && it == list.end()) {
    list.insert(std::upper_bound(list.begin(), list.end(), item, BuiltBefore), item);
  } else if (!on && it != list.end()) {
    list.erase(it);
  }
}

}  // namespace gloop
