// Stand-in until the real floating texts are built: the death messages are counted with the
// place the last one was asked for.
#include "game/score/TextMaker.h"

#include "platform/State.h"

namespace gloop {

void TextMaker::DumpState(StateWriter& w) const {
  w.Field("deathTextCalls", deathTextCalls);
  w.Field("lastDeathTextPosition", lastDeathTextPosition);
}

}  // namespace gloop
