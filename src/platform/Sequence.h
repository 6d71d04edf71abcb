#pragma once
// Timed sequences: C++20 coroutines that belong to a component. A sequence runs at once up
// to its first wait and ends, without resuming, when its component's object is destroyed.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/Coroutine.h"

namespace gloop {

/// What a suspended sequence waits for.
struct SequenceWait {
  enum class Kind { None, Seconds, NextFrame } kind = Kind::None;
  float seconds = 0;
};

/// Room for a sequence's frame: a kept one of its size class when this thread has one, else
/// from the heap. A frame may be given back on another thread than the one it was taken on.
void* AllocateSequenceFrame(std::size_t size);
void FreeSequenceFrame(void* frame, std::size_t size);
/// How many frames this thread has taken from the heap so far (kept ones not counted).
uint64_t SequenceFramesMade();

class Sequence {
 public:
  struct promise_type {
    SequenceWait wait;
    Sequence get_return_object() { return Sequence{co::coroutine_handle<promise_type>::from_promise(*this)}; }
    co::suspend_never initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
    // A sequence's frame is kept, when it ends, for the next one of its size on this thread:
    // a sequence begun in play (a spit, a gem's flight) takes the room of one that has ended.
    static void* operator new(std::size_t size) { return AllocateSequenceFrame(size); }
    static void operator delete(void* frame, std::size_t size) { FreeSequenceFrame(frame, size); }
  };
  using Handle = co::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { Reset(); }

  bool done() const { return !handle_ || handle_.done(); }
  Handle release() { return std::exchange(handle_, {}); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

/// `co_await WaitSeconds{0.4f};` resumes in the sequence phase of the first frame whose
/// game time reaches the moment of the wait plus `seconds`.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept { h.promise().wait = {SequenceWait::Kind::Seconds, seconds}; }
  void await_resume() const noexcept {}
};

/// `co_await NextFrame{};` resumes in the sequence phase of the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept { h.promise().wait = {SequenceWait::Kind::NextFrame, 0}; }
  void await_resume() const noexcept {}
};

}  // namespace gloop
