/*
 * Turns the two stored switches into live state: a listener volume and the flag each vibration
 * pulse checks.
 */
#include "services/FeedbackSettings.h"

#include "platform/Audio.h"
#include "platform/Platform.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "services/Vibration.h"

namespace gloop {

FeedbackSettings ApplyStoredFeedback(World& world) {
  Store& store = world.platform().store();
  FeedbackSettings s;
  s.soundOn = store.GetInt(kSoundKey, 1) == 1;
  s.vibrationOn = store.GetInt(kVibrationKey, 1) == 1;
  ApplySound(world, s.soundOn);
  Vibration::setEnable(s.vibrationOn);
  return s;
}

// Muting only zeroes the volume; `AudioController` still plays and counts its cues.
void ApplySound(World& world, bool on) { world.platform().audio().SetListenerVolume(on ? kSoundOnVolume : 0.0f); }

}  // namespace gloop
