#pragma once
// An emitter hanging in the bar field: it rides down with the course across row shifts while
// its particles live, then goes back home.
#include "platform/Component.h"
#include "platform/Math.h"

namespace gloop {

class ParticleEmitter;

class DistanceCalculator : public Component {
 public:
  GLOOP_COMPONENT(DistanceCalculator)

  ParticleEmitter* particles = nullptr;
  Vec3 zero{0, 0, 0};  // the home local position

  /// Lowers the local y by `x` world units.
  void AddToOffset(float x);
  /// Back to the home local position.
  void Reset();
  void Update() override;
  void DumpState(StateWriter& w) const override;
};

}  // namespace gloop
