/*
 * Puts the stored best score into its label once, at start.
 */
#include "game/score/HighScoreDisplay.h"

#include <string>

#include "game/score/ScoreTracker.h"
#include "platform/Store.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace gloop {

void HighScoreDisplay::Start() {
  // A missing key reads as 0, which fails the test below.
  const int32_t best = world().store().GetInt(ScoreTracker::HS, 0);
  if (best >= 1 && highscoreText) highscoreText->text = "High Score: " + std::to_string(best);
}

}  // namespace gloop
