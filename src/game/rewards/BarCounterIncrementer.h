#pragma once
// The jump gem combo: a flight that passes six rows or more with a gem collected shows a
// multiplier that grows every two rows, and a catch pays it in gems. A miss pays nothing.
#include <cstdint>

#include "platform/Component.h"

namespace gloop {

class GameObject;
class SlimeControl;
class UiLabel;

class BarCounterIncrementer : public Component, public SingleInstance<BarCounterIncrementer> {
 public:
  GLOOP_COMPONENT(BarCounterIncrementer)

  // Scene data: the slime watched, and the combo display's two objects and number.
  SlimeControl* slime = nullptr;
  GameObject* canvas = nullptr;
  UiLabel* textLabel = nullptr;
  GameObject* xText = nullptr;

  /// Whether the display is shown: the last value given to `canvas` and `xText`.
  bool isEnabled = false;
  /// Rows passed in this flight.
  int32_t currentNumber = 0;
  /// Gems collected in this flight.
  int32_t gemsInJump = 0;
  /// The number last written to the label.
  int32_t prevMultiplier = 0;
  /// What a catch would pay now.
  int32_t multiplier = 0;

  /// A gem was collected in this flight.
  static void IncreaseGems() {
    if (instance) instance->increaseGems();
  }
  /// Clears the flight's combo and hides the display.
  static void Restart() {
    if (instance) instance->restart();
  }
  /// Pays the flight's combo, then clears it.
  static void Reward() {
    if (instance) instance->reward();
  }

  void Start() override;
  void LateUpdate() override;
  void increaseGems() { ++gemsInJump; }
  void restart();
  void reward();
  /// Shows or hides the display, touching its objects only on a change.
  void setTextEnabled(bool value);
  /// Writes the number, only when it differs from the one last written.
  void setMultiplier(int32_t mult);
  void DumpState(StateWriter& w) const override;
};

}  // namespace gloop
