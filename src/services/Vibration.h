#pragma once
// The phone's vibrator, shared by every scene. Pulses go to the vibrator of the caller's world
// (its platform's services), so nothing has to connect the service first. Its switch lives for
// the whole process, so a scene load does not turn vibration back on.

#include <vector>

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

  static bool vibrateEnabled;
  /// Length of the default pulse, milliseconds.
  static long defaultPulse;
};

}  // namespace gloop
