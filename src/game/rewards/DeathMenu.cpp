// Every path from a death reaches `Continue`, the scene reload: a plain end, a declined offer,
// a video that was not ready, skipped or failed, and a finished one after its gems have flown.
// A finished video stores a beaten best score too, as soon as it closes, since its path never
// passes through `deathScreen`; so does a run left for the background or the shop before it ends.
#include "game/rewards/DeathMenu.h"

#include <string>

#include "game/rewards/AdManager.h"
#include "game/rewards/EffectTrigger.h"
#include "game/rewards/GemCounter.h"
#include "game/score/ScoreTracker.h"
#include "platform/GameObject.h"
#include "platform/State.h"
#include "platform/Store.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace gloop {

void DeathMenu::DeathScreen() {
  if (!instance) return;
  ++instance->deathScreenCalls;
  const int32_t r = instance->world().random().RangeInclusive(0, 7);
  if (r <= 1)
    instance->watchAd();
  else
    instance->deathScreen();
}

void DeathMenu::watchAd() {
  adReward = world().random().RangeInclusive(minReward, maxReward);
  if (rewardText) rewardText->text = std::to_string(adReward);
  if (watchAdMenuUI) watchAdMenuUI->SetActive(true);
}

void DeathMenu::YesAD() {
  AdManager::PlayRewardedAD();
  if (watchAdMenuUI) watchAdMenuUI->SetActive(false);
}

void DeathMenu::NoAD() {
  if (watchAdMenuUI) watchAdMenuUI->SetActive(false);
  if (instance) instance->deathScreen();
}

void DeathMenu::adPassed() {
  world().time().timeScale = 1;
  storeHighScore();
  GemCounter::IncreaseGems(adReward);
  EffectTrigger::FastReward(adReward);
}

void DeathMenu::storeHighScore() {
  newScore = scoretracker ? scoretracker->TotalScore : 0;
  keepBestScore(newScore);
}

void DeathMenu::keepBestScore(int32_t score) {
  Store& store = world().store();
  if (store.GetInt(ScoreTracker::HS, 0) < score) store.SetInt(ScoreTracker::HS, score);
}

void DeathMenu::KeepBestScore() {
  if (instance && instance->scoretracker) instance->keepBestScore(instance->scoretracker->TotalScore);
}

void DeathMenu::OnLeaveForeground() { KeepBestScore(); }

void DeathMenu::deathScreen() {
  GemCounter::SaveGems();
  world().time().timeScale = 1;
  storeHighScore();
  Continue();
}

void DeathMenu::Continue() {
  GemCounter::SaveGems();
  // Every way out of a run passes here: the next title shows what this one scored.
  if (scoretracker) world().store().SetInt(ScoreTracker::lastKey, scoretracker->TotalScore);
  world().time().timeScale = 1;
  if (scoretracker) scoretracker->resetHighScoreCheck();
  world().LoadScene(world().activeScene());
}

void DeathMenu::DumpState(StateWriter& w) const {
  w.Field("deathScreenCalls", deathScreenCalls);
  w.Field("adReward", adReward);
  w.Field("newScore", newScore);
}

}  // namespace gloop
