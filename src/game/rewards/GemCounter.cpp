// Stand-in until the real gem wallet is built: it holds the scene's place and has no state of
// its own to show.
#include "game/rewards/GemCounter.h"

namespace gloop {

void GemCounter::DumpState(StateWriter&) const {}

}  // namespace gloop
