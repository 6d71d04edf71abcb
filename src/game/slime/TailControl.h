#pragma once
// The tail that ties the hanging slime to its bar row: a ball at the hanging point and a band
// stretched to the slime. It also switches the slime's trail, which plays only in flight.
#include "platform/Component.h"

namespace gloop {

class GameObject;
class ParticleEmitter;
class SlimeControl;

class TailControl : public Component {
 public:
  GLOOP_COMPONENT(TailControl)

  /// On while the slime hangs or is dragged, off in flight.
  bool isOn = true;
  GameObject* ball = nullptr;
  GameObject* connector = nullptr;
  SlimeControl* slime = nullptr;
  ParticleEmitter* particles = nullptr;
  /// The bar pair the slime hangs from; squeezed by a sideways pull.
  GameObject* slimeBars = nullptr;
  ParticleEmitter* additionParticles = nullptr;
  bool hasAdditionalParticles = false;

  void Start() override;
  void LateUpdate() override;
  void DumpState(StateWriter& w) const override;

  void TurnOn();
  void TurnOff();
  bool isEnabled() const { return isOn; }
  void StopTrail();
  void ResumeTrail();
  /// An extra trail that plays and stops with the slime's own.
  void addParticles(ParticleEmitter* part);
};

}  // namespace gloop
