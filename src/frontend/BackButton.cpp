#include "frontend/BackButton.h"

#include "platform/World.h"
#include "services/ShopAudioController.h"

namespace gloop {

void BackButton::Pressed() {
  // The cue plays before the shop goes, so the player hears the press.
  ShopAudioController::PlaySound(ShopSoundCue::backButton);
  world().LoadScene(gameSceneIndex);
}

}  // namespace gloop
