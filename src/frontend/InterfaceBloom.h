#pragma once
// Put on an interface panel: while any such panel is shown, the camera's glow is off, so the
// panel reads cleanly over the game; it comes back when the last one closes. The count is the
// world's, not a scene's, so a panel that closes with its scene is still counted out.
#include "platform/Component.h"

namespace gloop {

class InterfaceBloom : public Component {
 public:
  GLOOP_COMPONENT(InterfaceBloom)

  /// Panels carrying this component that are active right now, across scene loads.
  static inline ClassLevel<int> uiCount{0};

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace gloop
