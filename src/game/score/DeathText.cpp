#include "game/score/DeathText.h"

#include "game/score/ScoreTracker.h"
#include "platform/Render.h"
#include "platform/State.h"
#include "platform/World.h"

namespace gloop {

void DeathText::Start() {
  const std::vector<std::string>& lines = ScoreTracker::newHighScoreCheck() ? newHighScoreMessages : deathMessages;
  // Which line is said changes nothing but the words, so the draw leaves the course's own
  // random numbers alone.
  randomInt = world().effectsRandom().RangeInclusive(0, static_cast<int32_t>(lines.size()) - 1);
  if (textLabel) textLabel->text = lines[static_cast<size_t>(randomInt)];
}

void DeathText::DumpState(StateWriter& w) const {
  w.BeginArray("deathMessages");
  for (const auto& line : deathMessages) w.Value(line);
  w.EndArray();
  w.BeginArray("newHighScoreMessages");
  for (const auto& line : newHighScoreMessages) w.Value(line);
  w.EndArray();
  w.Field("randomInt", randomInt);
}

}  // namespace gloop
