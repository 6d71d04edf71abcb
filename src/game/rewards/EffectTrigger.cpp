// Stand-in until the real effects are built: gem flights, spits and bursts are counted with the
// place (and, for the burst, the velocity) of the last one.
#include "game/rewards/EffectTrigger.h"

#include "platform/State.h"

namespace gloop {

void EffectTrigger::DumpState(StateWriter& w) const {
  w.Field("gemCalls", gemCalls);
  w.Field("spitCalls", spitCalls);
  w.Field("burstCalls", burstCalls);
  w.Field("lastGemPosition", lastGemPosition);
  w.Field("lastSpitPosition", lastSpitPosition);
  w.Field("lastBurstPosition", lastBurstPosition);
  w.Field("lastBurstSpeed", lastBurstSpeed);
}

}  // namespace gloop
