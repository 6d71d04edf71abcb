#pragma once
// Components: the behaviour placed on scene objects. The world calls their routines at fixed
// points of each frame (see ARCHITECTURE.md for the order).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/ClassLevel.h"
#include "platform/Sequence.h"

namespace gloop {

class GameObject;
class World;
class Collider2D;
class StateWriter;

/// The pictures and clips components name, gathered for the check that each has a recipe.
struct ContentNames {
  std::vector<std::string> pictures, clips;
};

class Component {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  /// The class name used in state dumps ("SlimeControl").
  virtual std::string_view ClassName() const = 0;
  /// Writes the component's state fields, under their own names, for `gloop sim` dumps.
  virtual void DumpState(StateWriter&) const {}
  /// Adds the name of every picture and clip this component may show or play.
  virtual void ListContent(ContentNames&) const {}

  // Routines the world calls; all optional.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  /// Called once when `other` starts to overlap a trigger volume; on both objects' components.
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  /// The app is leaving the foreground and may be killed: store what must not be lost.
  virtual void OnLeaveForeground() {}
  /// The app is back in the foreground.
  virtual void OnReturnForeground() {}

  /// The object it sits on; valid as long as the component.
  GameObject& gameObject() const { return *object_; }
  World& world() const;
  bool enabled() const { return enabled_; }
  /// Turns the component's routines on or off (enable/disable routines run on a change).
  void SetEnabled(bool value);
  /// Active in the hierarchy and enabled: the frame routines run.
  bool isActiveAndEnabled() const;
  /// Whether the start routine has run; no step or trigger entry reaches a component before it.
  bool started() const { return started_; }

  /// Starts a timed sequence owned by this component; it has already run to its first wait.
  void StartSequence(Sequence sequence);
  /// Ends every sequence this component owns, without resuming them.
  void StopAllSequences();

  /// The frame steps a class takes part in: those it gives a routine of its own. The world
  /// visits a component only in those.
  enum Step : uint8_t { kFixedStep = 1, kFrameStep = 2, kLateStep = 4, kEveryStep = 7 };
  template <class T>
  static constexpr uint8_t StepsOf() {
    return (std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()> ? 0 : kFixedStep) |
           (std::is_same_v<decltype(&T::Update), void (Component::*)()> ? 0 : kFrameStep) |
           (std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()> ? 0 : kLateStep);
  }

 private:
  friend class GameObject;
  friend class World;
  GameObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroyPending_ = false;
  bool freeing_ = false;  // its memory goes in this destruction: the engine forgets it first
  uint8_t steps_ = kEveryStep;
};

/// Declares the dump name of a component class.
#define GLOOP_COMPONENT(Name) \
  std::string_view ClassName() const override { return #Name; }

/// The single live instance of a class in the current world, reached through its class-level
/// entry points. It reads like a plain pointer; it clears itself when that instance is
/// destroyed, so it never dangles, and each world has its own.
template <class T>
class InstanceOf {
 public:
  constexpr InstanceOf() = default;
  InstanceOf(const InstanceOf&) = delete;
  InstanceOf& operator=(const InstanceOf&) = delete;

  T* get() const { return slot_.peek(CurrentClassState()); }
  operator T*() const { return get(); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  friend bool operator==(const InstanceOf& a, T* b) { return a.get() == b; }
  friend bool operator==(const InstanceOf& a, const T* b) { return a.get() == b; }
  friend bool operator==(const InstanceOf& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  template <class>
  friend class SingleInstance;
  ClassLevel<T*> slot_{nullptr};
};

template <class T>
class SingleInstance {
 public:
  static inline InstanceOf<T> instance;

 protected:
  void RegisterInstance() {
    home_ = &ClassStateOf(static_cast<T*>(this)->world());
    instance.slot_.in(*home_) = static_cast<T*>(this);
  }
  ~SingleInstance() {
    if (!home_) return;
    T*& registered = instance.slot_.in(*home_);
    if (registered && static_cast<SingleInstance*>(registered) == this) registered = nullptr;
  }

 private:
  ClassState* home_ = nullptr;  // the world it registered in; it dies before its world
};

}  // namespace gloop
