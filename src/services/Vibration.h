#pragma once
// The phone's vibrator, shared by every scene. Pulses go to the vibrator of the caller's world
// (its platform's services), so nothing has to connect the service first. Its switch is the
// world's, not a scene's, so a scene load does not turn vibration back on.

#include <vector>

#include "platform/ClassLevel.h"

namespace gloop {

class World;

class Vibration {
 public:
  Vibration() = delete;

  /// A pulse of `milliseconds` on `world`'s vibrator, unless vibration is switched off.
  static void Vibrate(World& world, long milliseconds);
  /// The vibrator's pattern form, unless vibration is switched off: `pattern` is milliseconds
  /// off, on, off, on... from the start; the part from index `repeat` on plays again and again
  /// until `Cancel` (-1: once).
  static void Vibrate(World& world, const std::vector<long>& pattern, int repeat);
  /// The vibrator's default pulse (`defaultPulse` milliseconds), unless switched off.
  static void Vibrate(World& world);
  /// Stops a running vibration of `world`'s vibrator, whether or not vibration is switched on.
  static void Cancel(World& world);
  static void setEnable(bool value) { vibrateEnabled = value; }
  static bool HasVibrator() { return true; }
  static bool isAndroid() { return true; }

  // Switched on when the world begins; only the pause menu's setting turns it off, and no scene
  // load turns it back on.
  static inline ClassLevel<bool> vibrateEnabled{true};
  /// Length of the default pulse, milliseconds.
  static inline ClassLevel<long> defaultPulse{400};
};

}  // namespace gloop
