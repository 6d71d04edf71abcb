/*
 * Writes a row's number to its label and keeps it as a number too.
 */
#include "game/score/DisplayBarScores.h"

#include <string>

#include "platform/Render.h"
#include "platform/State.h"

namespace gloop {

void DisplayBarScores::SetScore(int32_t score) {
  if (textLabel) textLabel->text = score < 0 ? emptyString : std::to_string(score);
  // Kept even when the label is blank: `ScoresControl::UpdateCycle` reads it back to pass numbers
  // down.
  currentScore = score;
}

void DisplayBarScores::DumpState(StateWriter& w) const { w.Field("currentScore", currentScore); }

}  // namespace gloop
