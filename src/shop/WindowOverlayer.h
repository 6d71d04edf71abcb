#pragma once
// The shop's one host of the purchase question: it switches the items off, fills the window
// with the price and shows it.
#include "platform/Component.h"

namespace gloop {

class GameObject;
class PurchaseWindowScript;

class WindowOverlayer : public Component, public SingleInstance<WindowOverlayer> {
 public:
  GLOOP_COMPONENT(WindowOverlayer)

  // ---- scene data
  PurchaseWindowScript* purchaseWindow = nullptr;
  /// The window's object, hidden until a question is asked.
  GameObject* purchaseWindowObject = nullptr;

  static void CreatePurchaseWindow(int price, int itemIndex) {
    if (instance) instance->createPurchaseWindow(price, itemIndex);
  }
  void Start() override { RegisterInstance(); }
  void createPurchaseWindow(int price, int itemIndex);
};

}  // namespace gloop
