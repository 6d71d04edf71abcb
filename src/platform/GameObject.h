#pragma once
// Scene objects: a name, an active flag, a place in the hierarchy, a local transform and the
// components attached to it.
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
  const std::vector<GameObject*>& children() const { return children_; }
  /// Moves under `parent` (nullptr: the root); keeps the world position when asked.
  void SetParent(GameObject* parent, bool keepWorldPosition = true);
  /// A descendant by a path of names separated by '/', or nullptr.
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
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  /// The first component of type T, or nullptr.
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
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace gloop
