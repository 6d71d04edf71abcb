#pragma once
// The game scene's way into the shop. The shop's wallet starts from the stored count, so the
// gems the run has shown so far are stored first.
#include "platform/Component.h"

namespace gloop {

class ShopButton : public Component {
 public:
  GLOOP_COMPONENT(ShopButton)
  /// Build index of the shop scene.
  int shopSceneIndex = 3;
  /// The shop control's handler: stores the shown gems, then loads the shop.
  void Pressed();
};

}  // namespace gloop
