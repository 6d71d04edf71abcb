#pragma once
// The shop's catalogue: the list of colour items, which one is chosen, and the switches every
// item obeys at once (buttons off while a purchase is asked or paid, red prices re-judged as
// the balance falls).
#include <vector>

#include "platform/Component.h"

namespace gloop {

class ShopItem;

class ShopControl : public Component, public SingleInstance<ShopControl> {
 public:
  GLOOP_COMPONENT(ShopControl)

  /// Every item, in index order: position i holds the item whose `itemIndex` is i (scene data).
  std::vector<ShopItem*> items;
  /// The bound of the loops over `items`; must equal their number (scene data).
  float shopitems_count = 0;
  /// The chosen colour's index.
  int selectedIndex = 0;

  /// Every item's button on (true) or off.
  static void ButtonShift(bool state) {
    if (instance) instance->buttonShift(state);
  }
  /// Re-judges the red state of every locked item against the wallet's shown count.
  static void RedFlush() {
    if (instance) instance->redFlush();
  }
  /// Starts the unlock of the item at list position `itemindex`.
  static void UnlockAtIndex(int itemindex) {
    if (instance) instance->unlockAtIndex(itemindex);
  }
  /// Moves the selection marker to item `index`, with the sound that fits.
  static void ChangeSelectedButton(int index, bool isUnlocking) {
    if (instance) instance->changeSelectedButton(index, isUnlocking);
  }

  void Start() override;
  void buttonShift(bool state);
  void redFlush();
  void unlockAtIndex(int itemindex);
  void changeSelectedButton(int index, bool isUnlocking);
  /// The item at list position `index`, or nullptr outside the list.
  ShopItem* ItemAt(int index) const;
  void DumpState(StateWriter& w) const override;
};

}  // namespace gloop
