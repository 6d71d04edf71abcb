// A run waits on the video with its offer panel hidden, so whatever the video does, the run must
// still end: a video that is not ready, is skipped or fails ends it through the death menu's
// plain end, as if the offer had been declined.
#include "game/rewards/AdManager.h"

#include "game/rewards/DeathMenu.h"
#include "platform/State.h"
#include "platform/World.h"

namespace gloop {

void AdManager::Start() {
  RegisterInstance();
  start_ = ++starts_;
  world().services().InitializeAds(gameID);
}

void AdManager::playRewardedAD() {
  const uint32_t mine = start_;
  ShowRewardedAd([mine](AdResult result) {
    if (instance && instance->start_ == mine) instance->onRewardedAdClosed(result);
  });
}

void AdManager::ShowRewardedAd(std::function<void(AdResult)> callback) {
  Services& services = world().services();
  if (!services.IsAdReady(rewardedVideoPlacementId)) {
    services.Log("no ad");
    if (deathMenu) deathMenu->deathScreen();
    return;
  }
  services.ShowAd(rewardedVideoPlacementId, std::move(callback));
}

void AdManager::onRewardedAdClosed(AdResult result) {
  world().services().Log("Rewarded ad finished");
  if (!deathMenu) return;
  if (result == AdResult::Finished)
    deathMenu->adPassed();
  else
    deathMenu->deathScreen();
}

void AdManager::DumpState(StateWriter& w) const {
  w.Field("gameID", gameID);
  w.Field("rewardedVideoPlacementId", rewardedVideoPlacementId);
}

}  // namespace gloop
