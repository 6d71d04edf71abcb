#include "frontend/Tutorial.h"

#include "frontend/PauseMenu.h"
#include "game/rewards/EffectTrigger.h"
#include "game/slime/SlimeControl.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Platform.h"
#include "platform/State.h"
#include "platform/Store.h"
#include "platform/World.h"

namespace gloop {

void Tutorial::Start() {
  // Only exactly 1 means "still to come": a player who edits the store to anything else has
  // skipped it.
  if (world().platform().store().GetInt(tut, 1) != 1) {
    world().Destroy(gameObject());
    return;
  }
  canTap = false;
  state = 0;
}

void Tutorial::Update() {
  if (!slime) return;
  // A touch on the open pause menu is the menu's, until the finger lifts: pressing resume must
  // not end the tutorial, or the menu would give the slime back frozen as it found it.
  if (pauseMenu && pauseMenu->isOpen())
    touchOfPause_ = true;
  else if (world().input().touchCount() == 0)
    touchOfPause_ = false;
  if (state == 0 && slime->launch) {
    if (_drag) _drag->SetActive(false);
    state = 1;
  } else if (state == 1 && slime->launch) {
    // Stop it on the way down, where a tap surely catches: rising, the catch would come and go
    // before a new player has read the hint.
    if (slime->GetSpeed().y < 0 && slime->canAttach()) {
      slime->isInteractive = false;
      if (_tap) _tap->SetActive(true);
      StartSequence(TapDelay());
      state = 2;
    }
  } else if (state == 2 && touchDown()) {
    // The slime reads this same touch as its tap and catches the row it stands at.
    slime->isInteractive = true;
    EffectTrigger::StoredReward(kReward);
    world().platform().store().SetInt(tut, 0);
    world().Destroy(gameObject());
  }
}

bool Tutorial::touchDown() const { return world().input().touchCount() > 0 && canTap && !touchOfPause_; }

Sequence Tutorial::TapDelay() {
  co_await WaitSeconds{kTapDelay};
  canTap = true;
}

void Tutorial::DumpState(StateWriter& w) const {
  w.Field("state", state);
  w.Field("canTap", canTap);
}

}  // namespace gloop
