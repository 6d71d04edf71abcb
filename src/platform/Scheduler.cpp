#include "platform/Scheduler.h"

#include <algorithm>
#include <array>
#include <new>
#include <utility>

namespace gloop {

namespace {
// Frames by size class, 64 bytes apart; a larger one is the heap's alone. Each thread keeps the
// frames given back on it, linked through their first bytes, until it ends.
constexpr std::size_t kFrameStep = 64, kFrameClasses = 32;

struct KeptFrames {
  struct Free {
    Free* next;
  };
  std::array<Free*, kFrameClasses> free{};
  uint64_t made = 0;
  // A frame given back while the thread ends (a world torn down after its kept frames) goes
  // to the heap.
  bool closed = false;
  ~KeptFrames() {
    closed = true;
    for (Free*& head : free)
      while (head) ::operator delete(std::exchange(head, head->next));
  }
};
thread_local KeptFrames tFrames;

std::size_t FrameClass(std::size_t size) { return (size + kFrameStep - 1) / kFrameStep; }
}  // namespace

void* AllocateSequenceFrame(std::size_t size) {
  const std::size_t k = FrameClass(size);
  if (k >= kFrameClasses || tFrames.closed) return ::operator new(size);
  if (KeptFrames::Free* f = tFrames.free[k]) {
    tFrames.free[k] = f->next;
    return f;
  }
  ++tFrames.made;
  return ::operator new(k * kFrameStep);
}

void FreeSequenceFrame(void* frame, std::size_t size) {
  const std::size_t k = FrameClass(size);
  if (k >= kFrameClasses || tFrames.closed) {
    ::operator delete(frame);
    return;
  }
  auto* f = static_cast<KeptFrames::Free*>(frame);
  f->next = tFrames.free[k];
  tFrames.free[k] = f;
}

uint64_t SequenceFramesMade() { return tFrames.made; }

// More sequences than a scene runs at once (a reward's gem flights, the spits, the texts'), so
// starting one in play finds room.
SequenceScheduler::SequenceScheduler() { running_.reserve(128); }

SequenceScheduler::~SequenceScheduler() {
  for (auto& r : running_)
    if (r.handle) r.handle.destroy();
}

SequenceScheduler::ResumePoint SequenceScheduler::ResumeAfter(const SequenceWait& wait, const Time& now) {
  // A sequence never resumes in the frame in which it waited.
  return {now.frameCount + 1, wait.kind == SequenceWait::Kind::Seconds ? now.time + wait.seconds : 0};
}

bool SequenceScheduler::Due(const ResumePoint& at, const Time& now) {
  return now.frameCount >= at.frame && now.time + kTimeEpsilon >= at.time;
}

void SequenceScheduler::Add(Component* owner, Sequence::Handle handle, const Time& now) {
  running_.push_back({owner, handle, ResumeAfter(handle.promise().wait, now)});
}

void SequenceScheduler::Remove(Component* owner) {
  for (auto& r : running_) {
    if (r.owner != owner || !r.handle) continue;
    if (r.handle == runningNow_) {
      killRunning_ = true;  // cannot destroy a coroutine from inside itself; done after it yields
      continue;
    }
    r.handle.destroy();
    r.handle = {};
  }
  dirty_ = true;
  // Outside the sequence phase the dead entries go at once, so the count never shows them.
  if (!inRun_) Compact();
}

void SequenceScheduler::Compact() {
  if (!dirty_) return;
  running_.erase(std::remove_if(running_.begin(), running_.end(), [](const Running& r) { return !r.handle; }),
                 running_.end());
  dirty_ = false;
}

void SequenceScheduler::Run(const Time& now, const std::function<bool(const Component&)>& doomed) {
  inRun_ = true;
  // Sequences started by a resumed one are appended and wait for the next frame.
  const size_t n = running_.size();
  for (size_t i = 0; i < n; ++i) {
    Running r = running_[i];
    if (!r.handle) continue;
    // A doomed object's sequences wait for its end, which tears them down unresumed.
    if (doomed(*r.owner)) continue;
    if (!Due(r.resume, now)) continue;
    runningNow_ = r.handle;
    killRunning_ = false;
    r.handle.resume();
    runningNow_ = {};
    if (r.handle.done() || killRunning_) {
      r.handle.destroy();
      for (auto& s : running_)
        if (s.handle == r.handle) s.handle = {};
      dirty_ = true;
    } else {
      running_[i].resume = ResumeAfter(r.handle.promise().wait, now);
    }
  }
  inRun_ = false;
  Compact();
}

}  // namespace gloop
