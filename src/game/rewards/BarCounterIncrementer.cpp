// The display follows the flight in the late step, after the slime has moved in this frame. A
// catch pays the multiplier the previous late step computed: the slime stops the flight in its
// frame step and pays at once.
#include "game/rewards/BarCounterIncrementer.h"

#include <string>

#include "game/rewards/EffectTrigger.h"
#include "game/slime/SlimeControl.h"
#include "platform/GameObject.h"
#include "platform/State.h"
#include "platform/Ui.h"

namespace gloop {

// The display always starts hidden, whatever the scene left it as: `isEnabled` claims it is
// shown so that the first hide really happens.
void BarCounterIncrementer::Start() {
  RegisterInstance();
  currentNumber = 0;
  gemsInJump = 0;
  isEnabled = true;
  prevMultiplier = 0;
  setTextEnabled(false);
}

void BarCounterIncrementer::restart() {
  multiplier = 0;
  currentNumber = 0;
  gemsInJump = 0;
  setTextEnabled(false);
}

void BarCounterIncrementer::reward() {
  if (multiplier >= 1) EffectTrigger::Reward(multiplier);
  multiplier = 0;
  currentNumber = 0;
  gemsInJump = 0;
  setTextEnabled(false);
}

void BarCounterIncrementer::setTextEnabled(bool value) {
  if (value == isEnabled) return;
  isEnabled = value;
  if (canvas) canvas->SetActive(value);
  if (xText) xText->SetActive(value);
}

// The label keeps its number while hidden, so a later flight reaching the same multiplier
// shows it again without a rewrite.
void BarCounterIncrementer::setMultiplier(int32_t mult) {
  if (mult == prevMultiplier) return;
  prevMultiplier = mult;
  if (textLabel) textLabel->text = std::to_string(mult);
}

void BarCounterIncrementer::LateUpdate() {
  if (!slime || !slime->launch) return;
  currentNumber = slime->getBarsPassed();
  if (currentNumber < 1 || gemsInJump < 1) {
    setTextEnabled(false);
    return;
  }
  // Six rows pay 1, and every two rows more pay one gem more.
  multiplier = currentNumber / 2 - 2;
  if (multiplier >= 1) {
    setTextEnabled(true);
    setMultiplier(multiplier);
  }
}

void BarCounterIncrementer::DumpState(StateWriter& w) const {
  w.Field("isEnabled", isEnabled);
  w.Field("currentNumber", currentNumber);
  w.Field("gemsInJump", gemsInJump);
  w.Field("prevMultiplier", prevMultiplier);
  w.Field("multiplier", multiplier);
}

}  // namespace gloop
