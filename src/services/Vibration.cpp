#include "services/Vibration.h"

#include "platform/Services.h"
#include "platform/World.h"

namespace gloop {

// The switch is read in the world the pulse is for.
void Vibration::Vibrate(World& world, long milliseconds) {
  if (!vibrateEnabled.in(world.classState())) return;
  world.services().Vibrate(milliseconds);
}

void Vibration::Vibrate(World& world, const std::vector<long>& pattern, int repeat) {
  if (!vibrateEnabled.in(world.classState())) return;
  world.services().VibratePattern(pattern, repeat);
}

void Vibration::Vibrate(World& world) { Vibrate(world, defaultPulse.in(world.classState())); }

void Vibration::Cancel(World& world) { world.services().CancelVibration(); }

}  // namespace gloop
