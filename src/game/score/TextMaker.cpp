// Stand-in until the real floating texts are built: the death and milestone messages are
// counted with the place or the words of the last one.
#include "game/score/TextMaker.h"

#include "platform/State.h"

namespace gloop {

void TextMaker::DumpState(StateWriter& w) const {
  w.Field("deathTextCalls", deathTextCalls);
  w.Field("lastDeathTextPosition", lastDeathTextPosition);
  w.Field("milestoneTextCalls", milestoneTextCalls);
  w.Field("lastMilestoneText", lastMilestoneText);
}

}  // namespace gloop
