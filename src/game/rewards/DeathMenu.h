#pragma once
// Stand-in until the real death menu is built: records the end of a run, stores the gems the
// wallet shows and starts the next run by reloading the game scene; `Continue`, which ends a
// rewarded video's payout, does the same.
#include "platform/Component.h"

namespace gloop {

class DeathMenu : public Component, public SingleInstance<DeathMenu> {
 public:
  GLOOP_COMPONENT(DeathMenu)

  void Awake() override { RegisterInstance(); }
  /// Ends the run: stores the shown gems and reloads the game scene at the end of the frame.
  static void DeathScreen() {
    if (instance) instance->deathScreen();
  }
  void deathScreen();
  /// Goes on after a rewarded video's gems have landed: stores the shown gems and reloads the
  /// game scene at the end of the frame.
  void Continue();
  void DumpState(StateWriter& w) const override;

  int deathScreenCalls = 0, continueCalls = 0;
  /// Build index of the game scene, reloaded for the next run.
  int gameSceneIndex = 2;
};

}  // namespace gloop
