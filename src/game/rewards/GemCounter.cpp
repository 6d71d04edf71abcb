// A purchase computes its stored value from the shown count, not from what the store holds, so
// one confirmed twice in one frame pays once. Everything else only ever raises the store: a
// reward is safe there before its gems have flown, and a save while they fly keeps it. All the
// arithmetic stops at the 32-bit limits, since a player can put any number in the store file.
#include "game/rewards/GemCounter.h"

#include <algorithm>

#include "platform/SaturatingMath.h"
#include "platform/State.h"
#include "platform/Store.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "shop/ShopControl.h"

namespace gloop {

void GemCounter::Awake() {
  TotalGems = world().store().GetInt(gems, 0);
  ShowCount();
  RegisterInstance();
}

int GemCounter::Owned() const {
  return std::max(world().store().GetInt(gems, 0), SaturatingAdd(TotalGems, keptInFlight));
}

void GemCounter::increaseGems(int num) {
  if (num <= 0) return;
  world().store().SetInt(gems, SaturatingAdd(Owned(), num));
  keptInFlight = SaturatingAdd(keptInFlight, num);
}

void GemCounter::decreaseGems(int num) { world().store().SetInt(gems, SaturatingSub(TotalGems, num)); }

void GemCounter::Increment() {
  TotalGems = SaturatingAdd(TotalGems, 1);
  ShowCount();
}

// The shop's price labels re-colour for the new count as each paying gem leaves.
void GemCounter::Decrement() {
  TotalGems = SaturatingSub(TotalGems, 1);
  ShowCount();
  ShopControl::RedFlush();
}

void GemCounter::Land(int num) {
  TotalGems = SaturatingAdd(TotalGems, num);
  keptInFlight = std::max(0, SaturatingSub(keptInFlight, num));
  ShowCount();
}

void GemCounter::saveGems() { world().store().SetInt(gems, Owned()); }

void GemCounter::OnLeaveForeground() {
  if (saveOnLeaveForeground) saveGems();
}

void GemCounter::ShowCount() {
  if (gemText) gemText->text = std::to_string(TotalGems);
}

void GemCounter::DumpState(StateWriter& w) const {
  w.Field("TotalGems", TotalGems);
  w.Field("keptInFlight", keptInFlight);
  w.Field("saveOnLeaveForeground", saveOnLeaveForeground);
}

}  // namespace gloop
