#pragma once
// Keeps an interface element over its own object's world position, so a world object (a paying
// gem, a burst) is drawn on the interface layer, above the items it flies over.
#include "platform/Component.h"

namespace gloop {

class InterfacePin : public Component {
 public:
  GLOOP_COMPONENT(InterfacePin)
  void OnEnable() override { Pin(); }
  void LateUpdate() override { Pin(); }

 private:
  void Pin();
};

}  // namespace gloop
