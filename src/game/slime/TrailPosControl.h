#pragma once
// Keeps the trail emitter just inside the back of the flying slime, opposite to its motion.
#include <cstdint>

#include "platform/Component.h"

namespace gloop {

class SlimeControl;

class TrailPosControl : public Component {
 public:
  GLOOP_COMPONENT(TrailPosControl)

  SlimeControl* slime = nullptr;
  /// Frames since the emitter was last moved.
  int32_t frameNum = 0;

  void Start() override;
  void Update() override;
  void DumpState(StateWriter& w) const override;
};

}  // namespace gloop
