#pragma once
// The timed sequences of the running scene and when each resumes.
//
// Rules:
// - A sequence runs at once up to its first wait (in `Component::StartSequence`); from then on it
//   resumes only in the sequence phase of a frame.
// - It never resumes in the frame in which it began waiting, whatever it waits for.
// - `NextFrame` resumes in the next frame's sequence phase; `WaitSeconds{s}` in the first frame
//   whose game time reaches the moment of the wait plus s (allowing for the rounding of a float
//   wait against double game time).
// - Sequences resume in the order they were started; one started during the sequence phase waits
//   for the next frame.
// - A sequence whose component or object is doomed is not resumed again; it is torn down, never
//   resumed, when the component goes. One that stops itself goes as soon as it yields.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Sequence.h"
#include "platform/Time.h"

namespace gloop {

class Component;

class SequenceScheduler {
 public:
  SequenceScheduler();
  SequenceScheduler(const SequenceScheduler&) = delete;
  SequenceScheduler& operator=(const SequenceScheduler&) = delete;
  /// Tears down every sequence still running, unresumed.
  ~SequenceScheduler();

  /// Takes over a sequence that has just run to its first wait, at the game time `now`.
  void Add(Component* owner, Sequence::Handle handle, const Time& now);
  /// Ends every sequence of `owner` without resuming it (one that is running now goes once it
  /// yields).
  void Remove(Component* owner);
  /// Resumes every sequence whose wait is over at `now`, skipping those `doomed` says no.
  void Run(const Time& now, const std::function<bool(const Component&)>& doomed);
  /// Number of sequences still running.
  size_t count() const { return running_.size(); }

  /// The first frame and game time (seconds) at which a sequence that waits `wait` from `now`
  /// may resume: the one rule of resumption.
  struct ResumePoint {
    int64_t frame;
    double time;
  };
  static ResumePoint ResumeAfter(const SequenceWait& wait, const Time& now);
  /// Whether a sequence waiting for `at` may resume at `now`.
  static bool Due(const ResumePoint& at, const Time& now);

 private:
  struct Running {
    Component* owner;
    Sequence::Handle handle;
    ResumePoint resume;
  };
  void Compact();

  std::vector<Running> running_;
  bool dirty_ = false;
  bool inRun_ = false;
  Sequence::Handle runningNow_{};
  bool killRunning_ = false;
};

}  // namespace gloop
