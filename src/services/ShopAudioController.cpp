#include "services/ShopAudioController.h"

#include "platform/State.h"

namespace gloop {

namespace {

// A clip the scene left empty still sounds: the backend makes a sound from the field's name.
void Placeholder(ClipRef& clip, const char* name) {
  if (!clip) clip = MakeClip(name);
}

}  // namespace

void ShopAudioController::Awake() {
  // Registered on waking, so the shop's start routines can already play its opening cue.
  RegisterInstance();
  Placeholder(colorSelectSound, "colorSelectSound");
  Placeholder(itemUnlockSound, "itemUnlockSound");
  Placeholder(gemPopSound, "gemPopSound");
  Placeholder(backButtonSound, "backButtonSound");
}

void ShopAudioController::PlaySound(int clip) {
  if (instance) instance->playSound(clip);
}

void ShopAudioController::playSound(int clip) {
  AudioPlayer* player = nullptr;
  const ClipRef* sound = nullptr;
  switch (clip) {
    case 0:
      player = colorSelectSource;
      sound = &colorSelectSound;
      break;
    case 1:
      player = itemUnlockSource;
      sound = &itemUnlockSound;
      break;
    case 2:
      player = gemPopSource;
      sound = &gemPopSound;
      break;
    case 3:
      player = backButtonSource;
      sound = &backButtonSound;
      break;
    default:
      return;
  }
  if (!player) return;
  player->PlayOneShot(*sound);
  ++played;
}

void ShopAudioController::DumpState(StateWriter& w) const { w.Field("played", played); }

}  // namespace gloop
