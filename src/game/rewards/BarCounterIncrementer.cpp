// Stand-in until the real jump gem combo is built: the combo's gems, clears and payouts are
// counted.
#include "game/rewards/BarCounterIncrementer.h"

#include "platform/State.h"

namespace gloop {

void BarCounterIncrementer::DumpState(StateWriter& w) const {
  w.Field("increaseGemsCalls", increaseGemsCalls);
  w.Field("restartCalls", restartCalls);
  w.Field("rewardCalls", rewardCalls);
}

}  // namespace gloop
