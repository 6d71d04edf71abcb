/*
 * Fills its two labels once, at start, from values fixed at construction; a null label is skipped.
 */
#include "game/score/MilestoneScript.h"

#include "platform/State.h"
#include "platform/Ui.h"

namespace gloop {

void MilestoneScript::Start() {
  // A score of 50 reads "Score Achieved: 50!".
  if (topText) topText->text = "Score Achieved: " + std::to_string(scoreAchieved) + "!";
  if (bottomText) bottomText->text = milestoneMessage;
}

void MilestoneScript::DumpState(StateWriter& w) const {
  w.Field("scoreAchieved", scoreAchieved);
  w.Field("milestoneMessage", milestoneMessage);
}

}  // namespace gloop
