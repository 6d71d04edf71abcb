/*
 * Holds the count behind the label and turns its arrival at 0 into the item's UnlockFinish.
 */
#include "shop/ShopPriceText.h"

#include <string>

#include "platform/SaturatingMath.h"
#include "platform/State.h"
#include "platform/Ui.h"
#include "shop/ShopItem.h"

namespace gloop {

void ShopPriceText::setPrice(int price) {
  if (textLabel) textLabel->text = std::to_string(price);
  currentPrice = price;
  // Kept last because UnlockFinish destroys this label's object. Only exactly 0 triggers it, so a
  // count below 0 does not complete again.
  if (price == 0 && shopitem) shopitem->UnlockFinish();
}

void ShopPriceText::Decrement() { setPrice(SaturatingSub(currentPrice, 1)); }

void ShopPriceText::setRed() {
  if (textLabel) textLabel->color = redColor;
}

void ShopPriceText::setNormal() {
  if (textLabel) textLabel->color = normalColor;
}

void ShopPriceText::DumpState(StateWriter& w) const {
  w.Field("currentPrice", currentPrice);
  w.Field("red", textLabel && textLabel->color == redColor && !(redColor == normalColor));
}

}  // namespace gloop
