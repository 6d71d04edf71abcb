#include "services/Vibration.h"

#include "platform/Services.h"
#include "platform/World.h"

namespace gloop {

// Switched on when the process starts; only the pause menu's setting turns it off, and no scene
// load turns it back on.
bool Vibration::vibrateEnabled = true;
long Vibration::defaultPulse = 400;

void Vibration::Vibrate(World& world, long milliseconds) {
  if (!vibrateEnabled) return;
  world.services().Vibrate(milliseconds);
}

void Vibration::Vibrate(World& world, const std::vector<long>& pattern, int repeat) {
  if (!vibrateEnabled) return;
  world.services().VibratePattern(pattern, repeat);
}

void Vibration::Vibrate(World& world) { Vibrate(world, defaultPulse); }

void Vibration::Cancel(World& world) { world.services().CancelVibration(); }

}  // namespace gloop
