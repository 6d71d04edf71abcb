/*
 * Switches the item buttons off, then fills the window before showing it, so it appears with the
 * current price.
 */
#include "shop/WindowOverlayer.h"

#include "platform/GameObject.h"
#include "shop/PurchaseWindowScript.h"
#include "shop/ShopControl.h"

namespace gloop {

void WindowOverlayer::createPurchaseWindow(int price, int itemIndex) {
  ShopControl::ButtonShift(false);
  if (purchaseWindow) purchaseWindow->setup(price, itemIndex);
  if (purchaseWindowObject) purchaseWindowObject->SetActive(true);
}

}  // namespace gloop
