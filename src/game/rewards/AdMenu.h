#pragma once
// On the offer panel: closes the offer as declined, for the panel's own controls and clips.
#include "platform/Component.h"

namespace gloop {

class DeathMenu;

class AdMenu : public Component {
 public:
  GLOOP_COMPONENT(AdMenu)
  /// The menu told when the offer closes (scene data).
  DeathMenu* menu = nullptr;
  /// Closes the offer without a video: the run ends.
  void endMenu();
};

}  // namespace gloop
