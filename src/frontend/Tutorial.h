#pragma once
// A new player's first run: a drag hint until the first launch, then the slime is stopped in
// mid-air at the first moment a tap would catch, with a tap hint; a tap (no sooner than two
// seconds later) lets it go, catches, pays 10 gems and ends the tutorial for good.
#include "platform/Component.h"

namespace gloop {

class GameObject;
class PauseMenu;
class SlimeControl;

class Tutorial : public Component {
 public:
  GLOOP_COMPONENT(Tutorial)

  SlimeControl* slime = nullptr;
  /// The game scene's pause menu: touches belong to it while it is open.
  PauseMenu* pauseMenu = nullptr;
  /// The drag hint: shown when the scene starts.
  GameObject* _drag = nullptr;
  /// The tap hint: hidden when the scene starts.
  GameObject* _tap = nullptr;
  /// 0: waiting for the first launch; 1: waiting for a chance to catch; 2: waiting for the tap.
  int state = 0;
  /// A touch may end the tutorial (two seconds after the tap hint appears).
  bool canTap = false;
  /// The store key: 1 while the tutorial is still to be shown.
  static constexpr const char* tut = "tut";
  /// Gems paid for the tap that ends it.
  static constexpr int kReward = 10;
  /// Seconds of game time the tap hint shows before a touch counts.
  static constexpr float kTapDelay = 2.0f;

  void Start() override;
  void Update() override;
  void DumpState(StateWriter& w) const override;

  /// A finger is down and the tap hint has shown long enough, and the finger is not one that
  /// went down while the pause menu was open (the press of its resume control).
  bool touchDown() const;
  Sequence TapDelay();

 private:
  // The finger down now went down while the pause menu was open.
  bool touchOfPause_ = false;
};

}  // namespace gloop
