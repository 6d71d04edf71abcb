#pragma once
// The game's link to the platform's rewarded videos: it initialises the service when the game
// scene starts, shows the video the player accepted, and tells the death menu how it closed.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Services.h"

namespace gloop {

class DeathMenu;

class AdManager : public Component, public SingleInstance<AdManager> {
 public:
  GLOOP_COMPONENT(AdManager)

  /// The game's identifier for the advert service (scene data).
  std::string gameID;
  /// The rewarded video's placement (scene data).
  std::string rewardedVideoPlacementId;
  /// Told how the video closed (scene data).
  DeathMenu* deathMenu = nullptr;

  void Start() override;
  /// Shows the rewarded video, if one is ready.
  static void PlayRewardedAD() {
    if (instance) instance->playRewardedAD();
  }
  void playRewardedAD();
  /// Asks the service for the video with `callback` called once when it closes; without a ready
  /// video the run ends at once.
  void ShowRewardedAd(std::function<void(AdResult)> callback);
  /// The video closed: a finished one pays; any other result ends the run.
  void onRewardedAdClosed(AdResult result);
  void DumpState(StateWriter& w) const override;

 private:
  // Which start of the scene this link belongs to: a video that closes after its scene has gone
  // finds no link of its own and is dropped.
  static inline ClassLevel<uint32_t> starts_{0};
  uint32_t start_ = 0;
};

}  // namespace gloop
