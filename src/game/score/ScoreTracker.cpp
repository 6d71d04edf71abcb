// Every run begins with the first milestone, whatever was reached before: the scene is reloaded
// for each run, and the start routine starts the count again. Only the messages and their gems
// depend on the stored progress, so a player is paid once per milestone, while the colours and
// confetti mark every milestone of every run.
#include "game/score/ScoreTracker.h"

#include "game/rewards/EffectTrigger.h"
#include "game/score/BackgroundControl.h"
#include "game/score/TextMaker.h"
#include "platform/SaturatingMath.h"
#include "platform/State.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "services/AudioController.h"

namespace gloop {

void ScoreTracker::Start() {
  Store& store = world().store();
  const int32_t first = MileStones.empty() ? 0 : MileStones[0];
  nextMilestonMessage = store.GetInt(MM, first);
  egg = store.GetInt(eggKey, 1);
  highscore = store.GetInt(HS, 0);
  newHighScore = false;
  nextMileStoneindex = 0;
  nextMileStone = first;
}

void ScoreTracker::incrementMilestone() {
  if (nextMileStoneindex < static_cast<int32_t>(MileStones.size()) - 1) {
    ++nextMileStoneindex;
    nextMileStone = MileStones[static_cast<size_t>(nextMileStoneindex)];
  } else {
    nextMileStone = SaturatingAdd(nextMileStone, milestoneStep);
  }
}

void ScoreTracker::Set(int32_t num) {
  if (!newHighScore && highscore < num) newHighScore = true;
  TotalScore = num;
  if (num < nextMileStone || MileStones.empty()) return;
  const auto index = static_cast<size_t>(nextMileStoneindex);
  const Color c = MileStoneColors[index];
  EffectTrigger::Confettiexplosion(c * 10.0f);
  if (background) background->StartColorTransition(c);
  if (num < nextMilestonMessage) {
    AudioController::PlaySound(6);
    incrementMilestone();
    return;
  }
  AudioController::PlaySound(4);
  TextMaker::CreateMilestoneText(milestoneMessages[index]);
  incrementMilestone();
  // The new index: the next milestone is the lowest whose message is still to come, and the
  // reward grows with the milestones reached. Its gems are stored with the new progress, in the
  // same save: a player never finds the message gone and the gems not paid.
  nextMilestonMessage = MileStones[static_cast<size_t>(nextMileStoneindex)];
  world().store().SetInt(MM, nextMilestonMessage);
  EffectTrigger::StoredReward(nextMileStoneindex);
}

void ScoreTracker::DownMessage() {
  AudioController::PlaySound(4);
  TextMaker::CreateMilestoneText(downMessage);
  if (egg != 1) return;
  EffectTrigger::StoredReward(eggReward);
  EffectTrigger::StoredReward(eggReward);
  world().store().SetInt(eggKey, 0);
  egg = 0;
}

void ScoreTracker::DumpState(StateWriter& w) const {
  w.Field("TotalScore", TotalScore);
  w.BeginArray("MileStones");
  for (int32_t m : MileStones) w.Value(m);
  w.EndArray();
  w.BeginArray("MileStoneColors");
  for (const Color& c : MileStoneColors) {
    w.BeginArray();
    for (float v : {c.r, c.g, c.b, c.a}) w.Value(v);
    w.EndArray();
  }
  w.EndArray();
  w.BeginArray("milestoneMessages");
  for (const std::string& m : milestoneMessages) w.Value(m);
  w.EndArray();
  w.Field("nextMileStone", nextMileStone);
  w.Field("nextMileStoneindex", nextMileStoneindex);
  w.Field("nextMilestonMessage", nextMilestonMessage);
  w.Field("egg", egg);
  w.Field("newHighScore", newHighScore);
  w.Field("highscore", highscore);
}

}  // namespace gloop
