#pragma once
// Stand-in until the real background colour is built: nothing on the slime or the course calls
// it yet; it only holds the scene's place for it.
#include "platform/Component.h"

namespace gloop {

class BackgroundControl : public Component, public SingleInstance<BackgroundControl> {
 public:
  GLOOP_COMPONENT(BackgroundControl)
  void Awake() override { RegisterInstance(); }
  void DumpState(StateWriter& w) const override;
};

}  // namespace gloop
