#pragma once
// Stand-in until the real gem wallet is built: nothing on the slime or the course calls it yet;
// it only holds the scene's place for it.
#include "platform/Component.h"

namespace gloop {

class GemCounter : public Component, public SingleInstance<GemCounter> {
 public:
  GLOOP_COMPONENT(GemCounter)
  void Awake() override { RegisterInstance(); }
  void DumpState(StateWriter& w) const override;
};

}  // namespace gloop
