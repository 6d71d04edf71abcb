#pragma once
// The gem wallet: the gem label's shown count, moved one gem at a time as gems land or leave,
// kept apart from the count in the store, which rewards and purchases write at once. In the game
// scene the store never holds less than the player owns: the shown count plus the gems of
// rewards already stored that are still flying in.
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
  /// Gems of rewards already stored that have not landed on the label yet.
  int keptInFlight = 0;
  /// Whether leaving the foreground stores the gems the player owns. The game scene's wallet
  /// does, so a phone that kills the game in the background keeps a run's gems; the shop's must
  /// not, since there the store is below the label on purpose while a purchase is paid.
  bool saveOnLeaveForeground = false;

  /// A reward of `num` gems is granted: what the player owns plus `num` is stored at once (never
  /// less than the store holds), and its gems count as kept until they land (`Land`). The
  /// label does not move.
  static void IncreaseGems(int num) {
    if (instance) instance->increaseGems(num);
  }
  /// Stores the shown count minus `num` at once; the label does not move.
  static void DecreaseGems(int num) {
    if (instance) instance->decreaseGems(num);
  }
  /// Stores what the player owns (the shown count and the kept gems still flying), or what the
  /// store holds if that is more: saving never takes gems away.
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
  /// `num` gems of a stored reward land: the label counts them, nothing is stored again.
  void Land(int num);
  /// One gem leaves: the shown count and the label go down by one. Nothing is stored.
  void Decrement();
  void saveGems();
  int getGems() const { return TotalGems; }
  void OnLeaveForeground() override;
  void DumpState(StateWriter& w) const override;

 private:
  void ShowCount();
  /// The shown count and the kept gems still flying, or the stored count if it is more.
  int Owned() const;
};

}  // namespace gloop
