#pragma once
// The end of a run: at one death in four an offer of gems for watching a rewarded video, and
// always, in the end, the gems and a beaten best score stored and the game scene reloaded for
// the next run.
#include <cstdint>

#include "platform/Component.h"

namespace gloop {

class GameObject;
class ScoreTracker;
class UiLabel;

class DeathMenu : public Component, public SingleInstance<DeathMenu> {
 public:
  GLOOP_COMPONENT(DeathMenu)

  /// The fewest and most gems an offer holds, both possible.
  static constexpr int32_t minReward = 15, maxReward = 29;

  /// The run's score and its new-best flag (scene data).
  ScoreTracker* scoretracker = nullptr;
  /// The offer panel, inactive until an offer is made (scene data).
  GameObject* watchAdMenuUI = nullptr;
  /// The offer panel's label of the offered gems (scene data).
  UiLabel* rewardText = nullptr;
  /// The gems of the current offer.
  int32_t adReward = 0;
  /// The run's final score, copied when the run ends.
  int32_t newScore = 0;
  /// How many times a death has been handed to the menu in this scene.
  int deathScreenCalls = 0;

  void Start() override { RegisterInstance(); }
  /// A death: 2 times in 8 an offer, otherwise the run ends at once.
  static void DeathScreen();
  /// Shows the offer panel with a fresh number of gems.
  void watchAd();
  /// The player takes the offer: the video is asked for and the panel goes.
  void YesAD();
  /// The player turns the offer down: the panel goes and the run ends.
  void NoAD();
  /// The video was watched to the end: its gems are stored and fly in, then the run ends.
  void adPassed();
  /// Stores the best score if the run beat it, then `Continue`.
  void deathScreen();
  /// Stores the shown gems and reloads the game scene at the end of the frame.
  void Continue();
  /// Stores the run's score as the best if it beats the stored one; the rule the end of a run
  /// applies, for a run that is left before it ends.
  static void KeepBestScore();
  /// A player who leaves the game may never come back to end the run: its best is kept now.
  void OnLeaveForeground() override;
  void DumpState(StateWriter& w) const override;

 private:
  void storeHighScore();
  void keepBestScore(int32_t score);
};

}  // namespace gloop
