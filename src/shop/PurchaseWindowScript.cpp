#include "shop/PurchaseWindowScript.h"

#include <string>

#include "game/rewards/GemCounter.h"
#include "platform/GameObject.h"
#include "platform/State.h"
#include "platform/Ui.h"
#include "shop/ShopControl.h"

namespace gloop {

void PurchaseWindowScript::setup(int price, int itemindex) {
  currentPrice = price;
  currentItemIndex = itemindex;
  if (gemAmountText) gemAmountText->text = std::to_string(price) + questionSuffix;
}

// The item stores the same lowered count once more as it unlocks: both are computed from the
// label's count, which does not move until the gems fly, so the player pays once.
void PurchaseWindowScript::yesSelect() {
  GemCounter::DecreaseGems(currentPrice);
  ShopControl::UnlockAtIndex(currentItemIndex);
  gameObject().SetActive(false);
}

void PurchaseWindowScript::noSelect() {
  ShopControl::ButtonShift(true);
  gameObject().SetActive(false);
}

void PurchaseWindowScript::DumpState(StateWriter& w) const {
  w.Field("currentPrice", currentPrice);
  w.Field("currentItemIndex", currentItemIndex);
}

}  // namespace gloop
