/*
 * Carries one colour from locked to owned. OnEnable reads the store and gives a locked item its
 * price label; Click then either selects or asks to buy. Unlock stores the purchase and starts the
 * gems, each landing gem calls DecrementPrice, and the label calls UnlockFinish when it reaches 0.
 * Shop-wide effects go through ShopControl.
 */
#include "shop/ShopItem.h"

#include "game/rewards/GemCounter.h"
#include "platform/GameObject.h"
#include "platform/State.h"
#include "platform/Store.h"
#include "platform/Ui.h"
#include "shop/ShopControl.h"
#include "shop/ShopEffects.h"
#include "shop/ShopPriceText.h"
#include "shop/WindowOverlayer.h"

namespace gloop {

void ShopItem::OnEnable() {
  if (selectedGraphic) {
    // Beneath the item's picture and label, so the marker frames them.
    selectedgraphic = &world().Spawn(selectedGraphic, gameObject().position(), {}, &gameObject());
    selectedgraphic->SetAsFirstSibling();
    selectedgraphic->SetActive(false);
  }
  if (itemIndex <= 0) {
    unlocked = 1;
    return;
  }
  // Any stored value but 0 counts as bought; held as 1, so every later test of `unlocked` agrees
  // with this one whatever an edited file holds.
  unlocked = world().store().GetInt(itemKey(), 0) != 0 ? 1 : 0;
  // An owned item never gets a label, so pricetext stays null and the later label code skips it.
  if (unlocked != 0) return;
  if (spriteGraphic) spriteGraphic->SetActive(false);
  if (!priceText) return;
  GameObject& label = world().Spawn(priceText, gameObject().position(), {}, &gameObject());
  pricetext = label.Get<ShopPriceText>();
  if (!pricetext) return;
  // Set before the item is attached: with no item yet, a price of 0 cannot run UnlockFinish from
  // inside OnEnable.
  pricetext->setPrice(Price);
  pricetext->setItem(this);
  if (GemCounter::GetGems() < Price) pricetext->setRed();
}

void ShopItem::Click() {
  if (unlocked == 1) {
    selectColor(false);
  } else if (GemCounter::GetGems() >= Price) {
    WindowOverlayer::CreatePurchaseWindow(Price, itemIndex);
  }
}

void ShopItem::selectColor(bool isUnlocking) {
  world().store().SetInt(colorKey, itemIndex);
  ShopControl::ChangeSelectedButton(itemIndex, isUnlocking);
}

void ShopItem::Select() {
  if (selectedgraphic) selectedgraphic->SetActive(true);
}

void ShopItem::Deselect() {
  if (selectedgraphic) selectedgraphic->SetActive(false);
}

void ShopItem::SwapButtonState(bool state) {
  if (button) button->interactable = state;
}

void ShopItem::Unlock() {
  ShopControl::ButtonShift(false);
  // Stored before a single gem flies: leaving the shop mid-payment keeps the purchase.
  world().store().SetInt(itemKey(), 1);
  unlocked = 1;
  // Price is still whole here, because it falls only as gems land.
  GemCounter::DecreaseGems(Price);
  ShopEffects::AnimateGems(*this);
}

void ShopItem::DecrementPrice() {
  --Price;
  // On the last gem this call runs UnlockFinish, which clears pricetext, so the label must not be
  // used after it.
  if (pricetext) pricetext->Decrement();
  ShopControl::RedFlush();
}

void ShopItem::UnlockFinish() {
  ShopControl::ButtonShift(true);
  ShopControl::RedFlush();
  selectColor(true);
  if (spriteGraphic) spriteGraphic->SetActive(true);
  if (pricetext) {
    world().Destroy(pricetext->gameObject());
    pricetext = nullptr;
  }
}

void ShopItem::checkIfRedStill() {
  if (!pricetext) return;
  // Strict, to agree with Click: 50 gems against a price of 50 is affordable and stays normal, 49
  // turns red.
  if (GemCounter::GetGems() < Price)
    pricetext->setRed();
  else
    pricetext->setNormal();
}

void ShopItem::DumpState(StateWriter& w) const {
  w.Field("itemIndex", itemIndex);
  w.Field("unlocked", unlocked);
  w.Field("Price", Price);
  w.Field("selected", selectedgraphic && selectedgraphic->activeSelf());
  w.Field("interactable", button && button->interactable);
}

}  // namespace gloop
