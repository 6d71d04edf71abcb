#pragma once
// One colour of the shop: a button that chooses the colour once it is owned, asks to buy it
// while it is locked and affordable, and does nothing while it is locked and too dear.
#include <string>

#include "platform/Component.h"
#include "platform/World.h"

namespace gloop {

class GameObject;
class ShopPriceText;
class UiButton;

class ShopItem : public Component {
 public:
  GLOOP_COMPONENT(ShopItem)

  /// The store key of the chosen colour.
  static constexpr const char* colorKey = "Color";

  // ---- scene data
  UiButton* button = nullptr;
  /// The colour index; 0 is the free colour, owned from the start.
  int itemIndex = 0;
  /// Template of the price label (its root holds a `ShopPriceText`).
  Template priceText;
  /// Template of the selection marker.
  Template selectedGraphic;
  /// The colour's picture, shown once the item is owned.
  GameObject* spriteGraphic = nullptr;
  /// The price in gems; counts down to 0 while a purchase is paid.
  int Price = 0;

  // ---- state
  /// 1 when owned, 0 when locked.
  int unlocked = 0;
  /// The item's own price label while it is locked; absent once owned.
  ShopPriceText* pricetext = nullptr;
  /// The item's own selection marker.
  GameObject* selectedgraphic = nullptr;

  /// This item's key in the store: its index followed by "u".
  std::string itemKey() const { return std::to_string(itemIndex) + "u"; }

  void OnEnable() override;
  /// The button's handler.
  void Click();
  /// Stores this colour as the chosen one and moves the selection marker to it.
  void selectColor(bool isUnlocking);
  void Select();
  void Deselect();
  void SwapButtonState(bool state);
  /// Begins a confirmed purchase: stored at once, then paid gem by gem.
  void Unlock();
  /// One gem of the purchase has arrived.
  void DecrementPrice();
  /// The price is paid: the colour is unlocked and chosen.
  void UnlockFinish();
  /// The price label red while the balance is below the price, else normal.
  void checkIfRedStill();
  bool isLocked() const { return unlocked == 0; }
  int getPrice() const { return Price; }
  void DumpState(StateWriter& w) const override;
};

}  // namespace gloop
