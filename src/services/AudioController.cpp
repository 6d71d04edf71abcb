#include "services/AudioController.h"

#include "game/slime/SlimeScaling.h"
#include "platform/State.h"

namespace gloop {

namespace {

// A clip the scene left empty still sounds: the backend makes a sound from the field's name.
void Placeholder(ClipRef& clip, const char* name) {
  if (!clip) clip = MakeClip(name);
}

}  // namespace

void AudioController::Awake() {
  // Registered on waking, so the start routines of the scene can already play cues.
  RegisterInstance();
  Placeholder(wallBounceSound, "wallBounceSound");
  Placeholder(pelletEatSound, "pelletEatSound");
  Placeholder(deathShakeSound, "deathShakeSound");
  Placeholder(fallDeathSound, "fallDeathSound");
  Placeholder(mileStoneSound, "mileStoneSound");
  Placeholder(congratsSound, "congratsSound");
  Placeholder(gemCollecteSound, "gemCollecteSound");
  Placeholder(launchSound, "launchSound");
  Placeholder(attachSound, "attachSound");
}

void AudioController::PlaySound(int clip) {
  if (instance) instance->playSound(clip);
}

void AudioController::playSound(int clip) {
  AudioPlayer* player = nullptr;
  const ClipRef* sound = nullptr;
  switch (clip) {
    case 0:
      player = wallBounceSource;
      sound = &wallBounceSound;
      break;
    case 1:
      // A bigger slime eats with a lower voice, never below the floor.
      if (pelletEatSource && slimeScale)
        pelletEatSource->pitch = minPass((slimeScale->GetScale() * -0.5f + 2.2f) * 1.3f, 0.2f);
      player = pelletEatSource;
      sound = &pelletEatSound;
      break;
    case 2:
      player = deathShakeSource;
      sound = &deathShakeSound;
      break;
    case 3:
      player = fallDeathSource;
      sound = &fallDeathSound;
      break;
    case 4:
      player = mileStoneSource;
      sound = &mileStoneSound;
      break;
    case 5:
      player = gemCollectSource;
      sound = &gemCollecteSound;
      break;
    case 6:
      player = mileStoneSource;
      sound = &congratsSound;
      break;
    case 7:
      player = mileStoneSource;
      sound = &launchSound;
      break;
    case 8:
      player = mileStoneSource;
      sound = &attachSound;
      break;
    default:
      return;
  }
  if (!player) return;
  player->PlayOneShot(*sound);
  ++played;
}

void AudioController::DumpState(StateWriter& w) const { w.Field("played", played); }

}  // namespace gloop
