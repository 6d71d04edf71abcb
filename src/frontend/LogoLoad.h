#pragma once
// The logo scene's only behaviour: after a moment on screen it leads on to the entry prompt by
// itself.
#include "platform/Component.h"

namespace gloop {

class LogoLoad : public Component {
 public:
  GLOOP_COMPONENT(LogoLoad)

  /// How long the logo shows, seconds of game time.
  static constexpr float showSeconds = 3.0f;
  /// Build index of the entry prompt.
  int nextScene = 1;

  void Start() override;
  /// Waits `showSeconds`, then loads `nextScene`.
  Sequence loadNextScene();
};

}  // namespace gloop
