#include "frontend/PauseMenu.h"

#include "game/slime/SlimeControl.h"
#include "platform/State.h"

namespace gloop {

void PauseMenu::PauseGame() {
  if (isPaused || !slime) return;
  prevInteractive = slime->isInteractive;
  slime->setInteractive(false);
  isPaused = true;
}

void PauseMenu::resumePress() {
  if (!isPaused || !slime) return;
  slime->Resume(prevInteractive);
  isPaused = false;
}

// The app may be killed while it is away: the slime must not fly on unseen.
void PauseMenu::OnLeaveForeground() { PauseGame(); }

void PauseMenu::OnReturnForeground() { resumePress(); }

void PauseMenu::DumpState(StateWriter& w) const {
  w.Field("isPaused", isPaused);
  w.Field("prevInteractive", prevInteractive);
}

}  // namespace gloop
