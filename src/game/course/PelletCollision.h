#pragma once
// The trigger volume of a pellet slot: the slime eats what it touches.
#include "platform/Component.h"

namespace gloop {

class SlimeScaling;
class GeneratePelletPosition;

class PelletCollision : public Component {
 public:
  GLOOP_COMPONENT(PelletCollision)

  SlimeScaling* slimeScale = nullptr;
  GeneratePelletPosition* pellet = nullptr;

  void OnTriggerEnter2D(Collider2D& other) override;
  void DumpState(StateWriter& w) const override;

  int eaten = 0;  // pickups through this volume, for dumps
};

}  // namespace gloop
