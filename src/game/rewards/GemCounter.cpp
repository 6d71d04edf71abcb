// The wallet computes every stored value from the shown count, not from what the store holds: a
// purchase confirmed twice in one frame pays once, and a video's reward is safe in the store
// before its gems have flown. All its arithmetic stops at the 32-bit limits, since a player can
// put any number in the store file.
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

void GemCounter::increaseGems(int num) { world().store().SetInt(gems, SaturatingAdd(TotalGems, num)); }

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

void GemCounter::saveGems() { world().store().SetInt(gems, TotalGems); }

// Never below what is stored: a video's reward is stored before its gems land on the label.
void GemCounter::OnLeaveForeground() {
  if (!saveOnLeaveForeground) return;
  Store& store = world().store();
  store.SetInt(gems, std::max(store.GetInt(gems, 0), TotalGems));
}

void GemCounter::ShowCount() {
  if (gemText) gemText->text = std::to_string(TotalGems);
}

void GemCounter::DumpState(StateWriter& w) const {
  w.Field("TotalGems", TotalGems);
  w.Field("saveOnLeaveForeground", saveOnLeaveForeground);
}

}  // namespace gloop
