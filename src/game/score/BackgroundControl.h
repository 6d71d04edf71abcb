#pragma once
// Stand-in until the real background colour is built: it records the colour changes the
// milestones ask for, so they can be seen in dumps and tests.
#include "platform/Component.h"
#include "platform/Math.h"

namespace gloop {

class BackgroundControl : public Component, public SingleInstance<BackgroundControl> {
 public:
  GLOOP_COMPONENT(BackgroundControl)
  void Awake() override { RegisterInstance(); }
  /// Asks for a smooth turn of the background towards `clr`.
  void StartColorTransition(Color clr) {
    ++colorTransitionCalls;
    lastTransitionColor = clr;
  }
  void DumpState(StateWriter& w) const override;

  int colorTransitionCalls = 0;
  Color lastTransitionColor{};
};

}  // namespace gloop
