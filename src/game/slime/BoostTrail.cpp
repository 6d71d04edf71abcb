#include "game/slime/BoostTrail.h"

#include "platform/Particles.h"
#include "platform/State.h"

namespace gloop {

void BoostTrail::Start() { RegisterInstance(); }

// The trail itself shows in the emitter's own dump.
void BoostTrail::DumpState(StateWriter&) const {}

void BoostTrail::setEnabled(bool value) {
  if (!particles) return;
  if (value)
    particles->Play();
  else
    particles->Stop();
}

void BoostTrail::Enable() {
  if (instance) instance->setEnabled(true);
}

void BoostTrail::Disable() {
  if (instance) instance->setEnabled(false);
}

}  // namespace gloop
