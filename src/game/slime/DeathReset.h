#pragma once
// Ends the run once the slime has fallen below the bottom of the screen.
#include "platform/Component.h"

namespace gloop {

class GameObject;
class RelativeCamera;
class SlimeControl;

class DeathReset : public Component {
 public:
  GLOOP_COMPONENT(DeathReset)

  /// The follow camera, which gets the death kick.
  RelativeCamera* Camera = nullptr;
  SlimeControl* slime = nullptr;
  /// The object whose horizontal scale is the slime's drawn width; the slime's own by default.
  GameObject* body = nullptr;
  /// The death sequence has started; it runs once per run.
  bool isDead = false;

  void Start() override;
  void Update() override;
  void DumpState(StateWriter& w) const override;

  /// One second after the fall: freezes the slime and hands over to the death menu.
  Sequence PauseReset();
};

}  // namespace gloop
