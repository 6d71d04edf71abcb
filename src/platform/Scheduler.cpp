#include "platform/Scheduler.h"

#include <algorithm>

namespace gloop {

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
