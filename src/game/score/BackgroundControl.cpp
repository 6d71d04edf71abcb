// Stand-in until the real background colour is built: it holds the scene's place and has no
// state of its own to show.
#include "game/score/BackgroundControl.h"

namespace gloop {

void BackgroundControl::DumpState(StateWriter&) const {}

}  // namespace gloop
