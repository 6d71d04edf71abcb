#pragma once
// The price label of a locked item: the number of gems still to pay, red while the wallet
// cannot pay them. Reaching 0 completes the item's purchase.
#include "platform/Component.h"
#include "platform/Math.h"

namespace gloop {

class ShopItem;
class UiLabel;

class ShopPriceText : public Component {
 public:
  GLOOP_COMPONENT(ShopPriceText)

  // ---- scene data
  UiLabel* textLabel = nullptr;
  Color redColor{1, 0.3f, 0.3f, 1};
  Color normalColor{1, 1, 1, 1};

  // ---- state
  int currentPrice = 0;
  ShopItem* shopitem = nullptr;

  /// Shows `price`; at 0 the item's purchase completes.
  void setPrice(int price);
  void Decrement();
  void setRed();
  void setNormal();
  void setItem(ShopItem* item) { shopitem = item; }
  void DumpState(StateWriter& w) const override;
};

}  // namespace gloop
