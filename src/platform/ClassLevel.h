#pragma once
// Class-level state that belongs to a world. A class's static fields and its single instance
// are read through class-level entry points that know no world, yet two worlds may run in one
// process, even on two threads: each such field is a key into the world that is current on the
// calling thread, and each world keeps its own value of every field. A world is current on its
// thread from its making on, and again whenever it runs a frame, loads or builds a scene or
// wakes, enables or disables a component; a thread with no world keeps values of its own.
// The values live as long as the world, so they survive its scene loads.
#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

namespace gloop {

class World;

/// The values of the class-level fields of one world (or of a thread without one).
class ClassState {
 public:
  ClassState() { boxes_.reserve(64); }
  ClassState(const ClassState&) = delete;
  ClassState& operator=(const ClassState&) = delete;

  /// The field's value here, or nullptr when it has never been set here.
  template <class T>
  T* Find(size_t key) {
    if (key >= boxes_.size() || !boxes_[key]) return nullptr;
    return &static_cast<Box<T>&>(*boxes_[key]).value;
  }
  /// The field's value here, made from `initial` the first time it is asked for.
  template <class T>
  T& Get(size_t key, const T& initial) {
    if (key >= boxes_.size()) boxes_.resize(key + 1);
    std::unique_ptr<BoxBase>& box = boxes_[key];
    if (!box) box = std::make_unique<Box<T>>(initial);
    return static_cast<Box<T>&>(*box).value;
  }

 private:
  struct BoxBase {
    virtual ~BoxBase() = default;
  };
  template <class T>
  struct Box final : BoxBase {
    explicit Box(const T& v) : value(v) {}
    T value;
  };
  std::vector<std::unique_ptr<BoxBase>> boxes_;
};

/// The class-level state of the world current on this thread, or the thread's own.
ClassState& CurrentClassState();
/// The class-level state of `world`.
ClassState& ClassStateOf(World& world);
/// A key no other class-level field has.
size_t NewClassLevelKey();

/// A static field whose value is the current world's: declared `static inline
/// ClassLevel<bool> flag{true};`, it reads and assigns like the plain field it stands for.
template <class T>
class ClassLevel {
 public:
  constexpr ClassLevel(T initial = T{}) : initial_(initial) {}
  ClassLevel(const ClassLevel&) = delete;

  T& get() const { return in(CurrentClassState()); }
  T& in(ClassState& state) const { return state.template Get<T>(key(), initial_); }
  operator T&() const { return get(); }
  ClassLevel& operator=(const T& value) {
    get() = value;
    return *this;
  }
  ClassLevel& operator=(const ClassLevel&) = delete;
  T& operator++() { return ++get(); }
  T& operator--() { return --get(); }
  T operator++(int) { return get()++; }
  T operator--(int) { return get()--; }

  /// The value where it has been set, or the initial value (making nothing).
  T peek(ClassState& state) const {
    const T* v = state.template Find<T>(key());
    return v ? *v : initial_;
  }

 private:
  size_t key() const {
    size_t k = key_.load(std::memory_order_acquire);
    if (k == 0) {
      size_t fresh = NewClassLevelKey() + 1;
      if (key_.compare_exchange_strong(k, fresh, std::memory_order_acq_rel)) k = fresh;
    }
    return k - 1;
  }
  T initial_;
  mutable std::atomic<size_t> key_{0};  // one more than the key; 0 until first used
};

}  // namespace gloop
