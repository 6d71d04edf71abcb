#pragma once
#include <cstdint>

namespace gloop {

/// A wait, a fixed step or a delayed destruction compares double game time against a float
/// duration: it is due this much early, to allow for the rounding of both, seconds.
inline constexpr double kTimeEpsilon = 1e-6;

/// The engine's clock. Game time advances by the frame's duration times the time scale.
struct Time {
  /// Scaled duration of the current frame, seconds of game time.
  float deltaTime = 0;
  /// Unscaled duration of the current frame, seconds of real time.
  float unscaledDeltaTime = 0;
  /// Game time at the current frame, seconds (kept in double so long runs do not drift).
  double time = 0;
  /// Factor from real to game time; the game only ever sets 1.
  float timeScale = 1;
  /// The fixed step, seconds of game time.
  float fixedDeltaTime = 0.02f;
  /// Game time reached by the fixed steps, seconds.
  double fixedTime = 0;
  /// The frame-rate target in frames per second; -1 lets the backend choose.
  int targetFrameRate = -1;
  /// Number of the current frame, counted from 1 for the first rendered frame.
  int64_t frameCount = 0;
};

}  // namespace gloop
