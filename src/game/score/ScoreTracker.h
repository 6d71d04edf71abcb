#pragma once
// Stand-in until the real score tracker with milestones is built: keeps the score and records
// how the bar field credits it.
#include "platform/Component.h"

namespace gloop {

class ScoreTracker : public Component, public SingleInstance<ScoreTracker> {
 public:
  GLOOP_COMPONENT(ScoreTracker)

  int TotalScore = 0;

  void Awake() override { RegisterInstance(); }
  /// The slime caught on a row numbered `num`, higher than the score.
  void Set(int num);
  /// The slime caught on a row with a negative number.
  void DownMessage();
  int getScore() const { return TotalScore; }
  void Reset() { TotalScore = 0; }
  void DumpState(StateWriter& w) const override;

  int setCalls = 0;
  int lastSet = 0;
  int downMessageCalls = 0;
};

}  // namespace gloop
