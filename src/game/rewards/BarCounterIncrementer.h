#pragma once
// Stand-in until the real jump gem combo is built: counts the gems, payouts and clears asked for.
#include "platform/Component.h"

namespace gloop {

class BarCounterIncrementer : public Component, public SingleInstance<BarCounterIncrementer> {
 public:
  GLOOP_COMPONENT(BarCounterIncrementer)

  void Awake() override { RegisterInstance(); }

  /// A gem was collected in this flight.
  static void IncreaseGems() {
    if (instance) instance->increaseGems();
  }
  /// Clears the flight's combo.
  static void Restart() {
    if (instance) instance->restart();
  }
  /// Pays the flight's combo.
  static void Reward() {
    if (instance) instance->reward();
  }

  void increaseGems() { ++increaseGemsCalls; }
  void restart() { ++restartCalls; }
  void reward() { ++rewardCalls; }
  void DumpState(StateWriter& w) const override;

  int increaseGemsCalls = 0, restartCalls = 0, rewardCalls = 0;
};

}  // namespace gloop
