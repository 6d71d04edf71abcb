#pragma once
#include <vector>

#include "platform/Math.h"

namespace gloop {

/// One finger on the screen.
struct Touch {
  /// Screen position in pixels, origin at the bottom-left corner, y up.
  Vec2 position;
  /// Stable id of the finger while it stays down.
  int fingerId = 0;
};

/// The touches of the current frame, as read by the backend at the frame's start.
class Input {
 public:
  /// Made with room for every finger a phone tells apart, so the first touch finds it.
  Input() { touches_.reserve(10); }
  /// Number of fingers down this frame.
  int touchCount() const { return static_cast<int>(touches_.size()); }
  /// The i-th touch (0 = the first finger down).
  const Touch& GetTouch(int i) const { return touches_.at(static_cast<size_t>(i)); }
  /// Backends only: the touches of the frame (copied into the room of the last frame's).
  void SetTouches(const std::vector<Touch>& touches) { touches_.assign(touches.begin(), touches.end()); }
  /// Backends only: the frame's touches one by one, after clearing the last frame's.
  void ClearTouches() { touches_.clear(); }
  void AddTouch(const Touch& touch) { touches_.push_back(touch); }
  /// Every touch of the frame, in the order GetTouch gives them.
  const std::vector<Touch>& touches() const { return touches_; }

 private:
  std::vector<Touch> touches_;
};

}  // namespace gloop
