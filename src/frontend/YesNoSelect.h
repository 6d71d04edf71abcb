#pragma once
// The entry prompt: a question with a yes and a no answer. Yes plays the prompt's "Load"
// animation, whose events give a short pulse and then open the game scene; no sends the app to
// the background and leaves the prompt waiting for the player's return.
#include <string>

#include "platform/Audio.h"
#include "platform/Component.h"

namespace gloop {

class Animator;

class YesNoSelect : public Component {
 public:
  GLOOP_COMPONENT(YesNoSelect)

  /// The prompt's animations; its "Load" trigger plays the way out.
  Animator* anim = nullptr;
  /// Played once on `soundSrc` when the player answers yes.
  ClipRef select;
  AudioPlayer* soundSrc = nullptr;
  /// The pictures the next scene shows, prepared for drawing while the prompt waits (the
  /// backend's name for a collection of shader variants).
  std::string collection;
  /// Build index of the game scene.
  int gameScene = 2;

  void Start() override;
  void yesSelect();
  void noSelect();
  /// A 10 ms pulse; called by the "Load" animation.
  void Vibrate();
  /// Opens the game scene; called by the "Load" animation. The only way out of the prompt.
  void SceneLoad();
  void ListContent(ContentNames& names) const override;
};

}  // namespace gloop
