// Stand-in until the real background colour is built: the colour changes asked for are counted
// with the last colour.
#include "game/score/BackgroundControl.h"

#include "platform/State.h"

namespace gloop {

void BackgroundControl::DumpState(StateWriter& w) const {
  w.Field("colorTransitionCalls", colorTransitionCalls);
  w.Field("lastTransitionColor", lastTransitionColor);
}

}  // namespace gloop
