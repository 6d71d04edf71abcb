#pragma once
// The shop's way back to the game. Nothing needs storing: every purchase was stored when it
// was confirmed.
#include "platform/Component.h"

namespace gloop {

class BackButton : public Component {
 public:
  GLOOP_COMPONENT(BackButton)
  /// Build index of the game scene.
  int gameSceneIndex = 2;
  /// The back control's handler: plays the shop's back cue and loads the game scene.
  void Pressed();
};

}  // namespace gloop
