#include "game/course/DistanceCalculator.h"

#include "platform/GameObject.h"
#include "platform/Particles.h"
#include "platform/State.h"

namespace gloop {

// The field rises by 4 at a row shift; lowering the emitter by as much keeps it with the course.
void DistanceCalculator::AddToOffset(float x) { gameObject().localPosition.y -= x; }

void DistanceCalculator::Reset() { gameObject().localPosition = zero; }

void DistanceCalculator::Update() {
  if (!particles || !particles->IsAlive()) Reset();
}

void DistanceCalculator::DumpState(StateWriter& w) const { w.Field("localPosition", gameObject().localPosition); }

}  // namespace gloop
