#pragma once
// What a backend hands the world, frame by frame: all a session needs to be played again on
// another backend. A backend with a recorder calls it as it measures, reads and reports.
#include <cstdint>
#include <vector>

#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/Services.h"

namespace gloop {

class SessionRecorder {
 public:
  virtual ~SessionRecorder() = default;
  /// Frame `frame` (counted from 1) begins: it lasts `seconds` of real time, on a screen of
  /// `screen` pixels.
  virtual void FrameBegins(int64_t frame, float seconds, Vec2 screen) = 0;
  /// The touches the world reads in `frame`, in screen pixels (origin bottom-left, y up).
  virtual void TouchesRead(int64_t frame, const std::vector<Touch>& touches) = 0;
  /// The app leaves (true) or comes back to (false) the foreground before `frame` runs on.
  virtual void ForegroundChanged(int64_t frame, bool leaving) = 0;
  /// The rewarded video that was showing closes with `result` at the start of `frame`.
  virtual void VideoClosed(int64_t frame, AdResult result) = 0;
};

}  // namespace gloop
