#pragma once
// Removes a floating text once it has played: its animation's last event calls this.
#include "platform/Component.h"

namespace gloop {

class DestroyMessage : public Component {
 public:
  GLOOP_COMPONENT(DestroyMessage)
  /// Destroys the object this sits on, with its children, at the end of the frame.
  void DestroyObject();
};

}  // namespace gloop
