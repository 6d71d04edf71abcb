#pragma once
// Stand-in until the real pause menu is built: it has no panel yet, but it already freezes the
// slime while the app is away from the foreground and lets it go again on return, the way the
// menu's pause and resume controls will.
#include "platform/Component.h"

namespace gloop {

class SlimeControl;

class PauseMenu : public Component {
 public:
  GLOOP_COMPONENT(PauseMenu)

  SlimeControl* slime = nullptr;
  /// The slime's `isInteractive` when the game was paused.
  bool prevInteractive = true;
  bool isPaused = false;

  /// Freezes the slime, remembering whether it was moving.
  void PauseGame();
  /// Restores the slime as it was before the pause; a drag in progress is cancelled.
  void resumePress();

  void OnLeaveForeground() override;
  void OnReturnForeground() override;
  void DumpState(StateWriter& w) const override;
};

}  // namespace gloop
