#pragma once
// The gem wallet: the gem label's shown count, moved one gem at a time as gems land or leave,
// kept apart from the count in the store, which rewards and purchases write at once.
#include <string>

#include "platform/Component.h"

namespace gloop {

class UiLabel;

class GemCounter : public Component, public SingleInstance<GemCounter> {
 public:
  GLOOP_COMPONENT(GemCounter)

  /// The store key of the stored count.
  static constexpr const char* gems = "Gems";

  /// The gem label (scene data).
  UiLabel* gemText = nullptr;
  /// The shown count.
  int TotalGems = 0;
  /// Whether leaving the foreground stores the gems the label already shows. The game scene's
  /// wallet does, so a phone that kills the game in the background keeps a run's gems; the
  /// shop's must not, since there the store is below the label on purpose while a purchase is
  /// paid.
  bool saveOnLeaveForeground = false;

  /// Stores the shown count plus `num` at once; the label does not move.
  static void IncreaseGems(int num) {
    if (instance) instance->increaseGems(num);
  }
  /// Stores the shown count minus `num` at once; the label does not move.
  static void DecreaseGems(int num) {
    if (instance) instance->decreaseGems(num);
  }
  /// Stores the shown count.
  static void SaveGems() {
    if (instance) instance->saveGems();
  }
  /// The shown count; 0 when no wallet is live.
  static int GetGems() { return instance ? instance->getGems() : 0; }

  void Awake() override;
  void increaseGems(int num);
  void decreaseGems(int num);
  /// One gem lands: the shown count and the label go up by one. Nothing is stored.
  void Increment();
  /// One gem leaves: the shown count and the label go down by one. Nothing is stored.
  void Decrement();
  void saveGems();
  int getGems() const { return TotalGems; }
  void OnLeaveForeground() override;
  void DumpState(StateWriter& w) const override;

 private:
  void ShowCount();
};

}  // namespace gloop
