#include "shop/ShopControl.h"

#include "platform/State.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "services/ShopAudioController.h"
#include "shop/ShopItem.h"

namespace gloop {

void ShopControl::Start() {
  ShopAudioController::PlaySound(ShopSoundCue::colorSelect);
  // A stored colour this shop does not sell (an edited file, a later version with fewer colours)
  // shows colour 0 chosen; the store keeps its value until the player chooses.
  selectedIndex = world().store().GetInt(ShopItem::colorKey, 0);
  if (!ItemAt(selectedIndex)) selectedIndex = 0;
  if (ShopItem* item = ItemAt(selectedIndex)) item->Select();
  RegisterInstance();
}

ShopItem* ShopControl::ItemAt(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= items.size()) return nullptr;
  return items[static_cast<size_t>(index)];
}

// Both loops run to `shopitems_count`, not to the list's end: the scene's count is the bound.
void ShopControl::buttonShift(bool state) {
  for (int i = 0; static_cast<float>(i) < shopitems_count; ++i)
    if (ShopItem* item = ItemAt(i)) item->SwapButtonState(state);
}

void ShopControl::redFlush() {
  for (int i = 0; static_cast<float>(i) < shopitems_count; ++i)
    if (ShopItem* item = ItemAt(i); item && item->unlocked == 0) item->checkIfRedStill();
}

void ShopControl::unlockAtIndex(int itemindex) {
  if (ShopItem* item = ItemAt(itemindex)) item->Unlock();
}

void ShopControl::changeSelectedButton(int index, bool isUnlocking) {
  if (isUnlocking)
    ShopAudioController::PlaySound(ShopSoundCue::itemUnlock);
  else if (index != selectedIndex)
    ShopAudioController::PlaySound(ShopSoundCue::colorSelect);
  ShopItem* chosen = ItemAt(index);
  if (!chosen) return;
  if (ShopItem* old = ItemAt(selectedIndex)) old->Deselect();
  chosen->Select();
  selectedIndex = index;
}

void ShopControl::DumpState(StateWriter& w) const {
  w.Field("shopitems_count", shopitems_count);
  w.Field("selectedIndex", selectedIndex);
  w.Field("items", static_cast<int>(items.size()));
}

}  // namespace gloop
