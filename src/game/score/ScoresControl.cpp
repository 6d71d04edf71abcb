#include "game/score/ScoresControl.h"

#include "game/score/DisplayBarScores.h"
#include "platform/SaturatingMath.h"
#include "platform/State.h"

namespace gloop {

void ScoresControl::UpdateCycle() {
  // The same rule as the rows' numbers: the new top is six above the old bottom, read before
  // anything moves, and every other label takes the number of the one above it.
  int32_t carried = scores[0]->currentScore;
  scores[0]->SetScore(SaturatingAdd(scores[5]->currentScore, 6));
  for (size_t i = 1; i < scores.size(); ++i) {
    int32_t own = scores[i]->currentScore;
    scores[i]->SetScore(carried);
    carried = own;
  }
}

void ScoresControl::ScoreReset(int32_t index) {
  for (size_t i = 0; i < scores.size(); ++i) scores[i]->SetScore(index - static_cast<int32_t>(i));
}

void ScoresControl::DumpState(StateWriter& w) const {
  w.BeginArray("scores");
  for (const DisplayBarScores* label : scores) w.Value(label->currentScore);
  w.EndArray();
}

}  // namespace gloop
