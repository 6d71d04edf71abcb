#pragma once
// The ring of an empty row: a flying slime that passes through a usable ring is boosted up.
#include <string>

#include "platform/Component.h"

namespace gloop {

class Animator;
class GenerateBarPositions;

class RingTrigger : public Component {
 public:
  GLOOP_COMPONENT(RingTrigger)

  Animator* camAnim = nullptr;          // the camera's animation controller
  GenerateBarPositions* bar = nullptr;  // the row that owns this ring
  std::string camTrigger = "Ring";      // the camera trigger a boost sets
  bool isUsed = false;

  void OnEnable() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void DumpState(StateWriter& w) const override;

  int boosts = 0;  // boosts given by this ring object, for dumps
};

}  // namespace gloop
