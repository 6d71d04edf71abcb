// Stand-in until the real score tracker with milestones is built: the score is the highest row
// caught, and each credit is counted so the bar field's calls can be seen in dumps and tests.
#include "game/score/ScoreTracker.h"

#include "platform/State.h"

namespace gloop {

void ScoreTracker::Set(int num) {
  TotalScore = num;
  ++setCalls;
  lastSet = num;
}

void ScoreTracker::DownMessage() { ++downMessageCalls; }

void ScoreTracker::DumpState(StateWriter& w) const {
  w.Field("TotalScore", TotalScore);
  w.Field("setCalls", setCalls);
  w.Field("lastSet", lastSet);
  w.Field("downMessageCalls", downMessageCalls);
}

}  // namespace gloop
