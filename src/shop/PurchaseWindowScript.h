#pragma once
// The purchase question: "N Gems?" with a yes and a no. Yes spends the gems and starts the
// item's unlock; no closes the window and gives the items back their buttons.
#include "platform/Component.h"

namespace gloop {

class UiLabel;

class PurchaseWindowScript : public Component {
 public:
  GLOOP_COMPONENT(PurchaseWindowScript)

  /// The question's label (scene data).
  UiLabel* gemAmountText = nullptr;
  /// What the open question is about.
  int currentPrice = 0;
  int currentItemIndex = 0;

  /// The text after the price in the question.
  static constexpr const char* questionSuffix = " Gems?";

  void setup(int price, int itemindex);
  void yesSelect();
  void noSelect();
  void DumpState(StateWriter& w) const override;
};

}  // namespace gloop
