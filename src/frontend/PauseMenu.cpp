#include "frontend/PauseMenu.h"

#include "game/slime/SlimeControl.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Platform.h"
#include "platform/Services.h"
#include "platform/State.h"
#include "platform/Store.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "services/FeedbackSettings.h"
#include "services/Vibration.h"

namespace gloop {

void PauseMenu::Start() {
  const FeedbackSettings stored = ApplyStoredFeedback(world());
  soundOn = stored.soundOn;
  vibrationOn = stored.vibrationOn;
  setSoundImage(soundOn);
  setVibrationImage(vibrationOn);
}

bool PauseMenu::isOpen() const { return pauseMenuUI && pauseMenuUI->activeSelf(); }

void PauseMenu::PauseGame() {
  if (isOpen()) return;
  if (backgroundButton) backgroundButton->interactable = true;
  if (pauseMenuUI) pauseMenuUI->SetActive(true);
  if (slimeControl) {
    prevInteractive = slimeControl->isInteractive;
    slimeControl->setInteractive(false);
  }
  setButton(false);
}

void PauseMenu::resumePress() {
  if (pauseMenuUI) pauseMenuUI->SetActive(false);
  if (slimeControl) slimeControl->Resume(prevInteractive);
  setButton(true);
  if (backgroundButton) backgroundButton->interactable = false;
}

void PauseMenu::audioPress() {
  soundOn = !soundOn;
  setSoundImage(soundOn);
  world().platform().store().SetInt(kSoundKey, boolToInt(soundOn));
  ApplySound(world(), soundOn);
}

void PauseMenu::vibratePress() {
  vibrationOn = !vibrationOn;
  setVibrationImage(vibrationOn);
  Vibration::setEnable(vibrationOn);
  // Felt only when vibration has just come on: the switch answers with the feeling it enables.
  Vibration::Vibrate(world(), 2);
  world().platform().store().SetInt(kVibrationKey, boolToInt(vibrationOn));
}

void PauseMenu::ratingPress() { world().platform().services().OpenUrl(storeUrl); }

void PauseMenu::setButton(bool state) {
  if (pauseButton) pauseButton->interactable = state;
}

void PauseMenu::setSoundImage(bool value) {
  if (audioImage) audioImage->picture = value ? EnabledSound : DisabledSound;
}

void PauseMenu::setVibrationImage(bool value) {
  if (vibrationImage) vibrationImage->picture = value ? EnabledVibaration : DisabledVibaration;
}

// The app may be killed while it is away, and a player coming back must not find the slime
// already falling: during play the menu opens, and it stays open until the player resumes.
void PauseMenu::OnLeaveForeground() {
  if (slimeControl && slimeControl->death) return;  // the run is over: nothing to hold
  PauseGame();
}

void PauseMenu::DumpState(StateWriter& w) const {
  w.Field("isOpen", isOpen());
  w.Field("prevInteractive", prevInteractive);
  w.Field("soundOn", soundOn);
  w.Field("vibrationOn", vibrationOn);
}

void PauseMenu::ListContent(ContentNames& names) const {
  for (const Picture* p : {&EnabledSound, &DisabledSound, &EnabledVibaration, &DisabledVibaration})
    if (!p->name.empty()) names.pictures.push_back(p->name);
}

}  // namespace gloop
