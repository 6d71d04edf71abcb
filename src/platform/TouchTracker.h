#pragma once
// The fingers a backend has seen go down and not yet come up, as the frames read them: each gets
// the lowest free engine finger id while it stays down, and a tap that came and went between two
// frames still counts once, in the next frame.
#include <cstdint>
#include <vector>

#include "platform/Input.h"

namespace gloop {

class TouchTracker {
 public:
  /// A finger of the backend's own naming (any number; the mouse is one too) goes down at
  /// `view` (view pixels, origin bottom-left, y up); one that is down already just moves.
  void Press(int64_t finger, Vec2 view);
  void Move(int64_t finger, Vec2 view);
  void Lift(int64_t finger);
  /// Lifts every finger (the window lost the focus, a video covers the game).
  void LiftAll();
  /// Gives `input` the touches of a frame: every finger down since the last call; then the
  /// lifted ones are forgotten. Allocates nothing once the lists have grown.
  void Poll(Input& input);
  bool anyDown() const { return !contacts_.empty(); }

 private:
  struct Contact {
    int64_t finger;
    int id;  // the engine's finger id
    Vec2 position;
    bool reported = false;  // seen by at least one frame
    bool lifted = false;
  };
  std::vector<Contact> contacts_;
};

}  // namespace gloop
