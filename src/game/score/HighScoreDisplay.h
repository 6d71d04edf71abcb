#pragma once
// Shows the stored best score; before the first scoring run the label keeps what the scene
// wrote in it.
#include "platform/Component.h"

namespace gloop {

class UiLabel;

class HighScoreDisplay : public Component {
 public:
  GLOOP_COMPONENT(HighScoreDisplay)
  UiLabel* highscoreText = nullptr;
  void Start() override;
};

}  // namespace gloop
