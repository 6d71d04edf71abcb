#pragma once
// The phone's vibrator, shared by every scene. Its switch lives for the whole process, so a
// scene load does not turn vibration back on.

namespace gloop {

class Services;

class Vibration {
 public:
  Vibration() = delete;

  /// Connects the service to the platform's vibrator; call once when the app starts
  /// (nullptr disconnects: every request is then dropped).
  static void Bind(Services* services);
  static Services* bound() { return services_; }

  /// A pulse of `milliseconds`, unless vibration is switched off.
  static void Vibrate(long milliseconds);
  /// The vibrator's default pulse (`defaultPulse` milliseconds), unless switched off.
  static void Vibrate();
  /// Stops a running vibration, whether or not vibration is switched on.
  static void Cancel();
  static void setEnable(bool value) { vibrateEnabled = value; }
  static bool HasVibrator() { return true; }
  static bool isAndroid() { return true; }

  static bool vibrateEnabled;
  /// Length of the default pulse, milliseconds.
  static long defaultPulse;

 private:
  static Services* services_;
};

}  // namespace gloop
