#include "game/course/RingTrigger.h"

#include "game/course/GenerateBarPositions.h"
#include "game/slime/BoostTrail.h"
#include "game/slime/SlimeControl.h"
#include "platform/Animation.h"
#include "platform/State.h"
#include "services/AudioController.h"
#include "services/Vibration.h"

namespace gloop {

namespace {

constexpr float kBoostSpeed = 70.0f;
constexpr long kBoostPulseMs = 170;

}  // namespace

// A ring shown afresh (its row's layout came down from the row above) may boost again.
void RingTrigger::OnEnable() { isUsed = false; }

void RingTrigger::OnTriggerEnter2D(Collider2D& /*other*/) {
  // A hanging slime drifting through a ring must not spend it.
  if (isUsed || !SlimeControl::isLaunch() || !bar || !bar->ringUsable) return;
  AudioController::PlaySound(SoundCue::launch);
  BoostTrail::Enable();
  SlimeControl::SetSpeed(kBoostSpeed);
  Vibration::Vibrate(world(), kBoostPulseMs);
  if (camAnim) camAnim->SetTrigger(camTrigger);
  bar->ringUsable = false;
  isUsed = true;
  ++boosts;
}

void RingTrigger::DumpState(StateWriter& w) const {
  w.Field("isUsed", isUsed);
  w.Field("boosts", boosts);
}

}  // namespace gloop
