#pragma once
// The second trail, lit by a ring boost and put out by the next catch.
#include "platform/Component.h"

namespace gloop {

class ParticleEmitter;

class BoostTrail : public Component, public SingleInstance<BoostTrail> {
 public:
  GLOOP_COMPONENT(BoostTrail)

  ParticleEmitter* particles = nullptr;

  void Start() override;
  void DumpState(StateWriter& w) const override;

  void setEnabled(bool value);
  /// Class-level: a ring lights the trail (nothing without a live trail).
  static void Enable();
  /// Class-level: a catch puts it out (nothing without a live trail).
  static void Disable();
};

}  // namespace gloop
