// Stand-in until the real row labels are built: only the label shifts are counted.
#include "game/score/ScoresControl.h"

#include "platform/State.h"

namespace gloop {

void ScoresControl::DumpState(StateWriter& w) const { w.Field("updateCycleCalls", updateCycleCalls); }

}  // namespace gloop
