#pragma once
// The run's score and its milestones: each milestone turns the background and throws confetti;
// the first time a player ever reaches one it also shows its message and pays gems, and the
// store remembers ("MM") which messages are still to come. A small hidden reward waits below
// the start row.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace gloop {

class BackgroundControl;

class ScoreTracker : public Component, public SingleInstance<ScoreTracker> {
 public:
  GLOOP_COMPONENT(ScoreTracker)

  static constexpr const char* HS = "HS";
  static constexpr const char* MM = "MM";
  static constexpr const char* eggKey = "Egg";
  /// The score the last run ended with, stored as a run ends (absent before the first).
  static constexpr const char* lastKey = "Last";
  /// The message of a catch below the start row.
  static constexpr const char* downMessage = "What are you doing here?";
  /// Gems of each of the hidden reward's two payments.
  static constexpr int eggReward = 25;
  /// Past the last milestone, one fires every this many points.
  static constexpr int32_t milestoneStep = 100;

  /// The run has beaten the best score stored when it began.
  static inline ClassLevel<bool> newHighScore{false};
  /// The best score read from the store when the tracker started.
  static inline ClassLevel<int32_t> highscore{0};

  /// The run's score: the number of the highest row caught.
  int32_t TotalScore = 0;
  BackgroundControl* background = nullptr;
  // Scene data, one entry per milestone, ascending scores; at least one. The colours and the
  // messages are at least as many as the scores.
  std::vector<int32_t> MileStones;
  std::vector<Color> MileStoneColors;
  std::vector<std::string> milestoneMessages;

  void Awake() override { RegisterInstance(); }
  void Start() override;
  /// The slime caught on a row numbered `num`, higher than the score.
  void Set(int32_t num);
  /// The slime caught on a row with a negative number; the score does not change.
  void DownMessage();
  /// Moves to the next milestone; past the last one, 100 points further.
  void incrementMilestone();
  int32_t getScore() const { return TotalScore; }
  void Reset() { TotalScore = 0; }
  static bool newHighScoreCheck() { return newHighScore; }
  void resetHighScoreCheck() { newHighScore = false; }
  void DumpState(StateWriter& w) const override;

  int32_t nextMileStoneValue() const { return nextMileStone; }
  int32_t nextMileStoneIndexValue() const { return nextMileStoneindex; }
  int32_t nextMilestonMessageValue() const { return nextMilestonMessage; }
  int32_t eggValue() const { return egg; }

 private:
  int32_t nextMileStone = 0;
  int32_t nextMileStoneindex = 0;
  int32_t nextMilestonMessage = 0;
  int32_t egg = 1;
};

}  // namespace gloop
