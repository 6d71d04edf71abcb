#include "game/course/PelletCollision.h"

#include "game/course/GeneratePelletPosition.h"
#include "game/rewards/BarCounterIncrementer.h"
#include "game/rewards/EffectTrigger.h"
#include "game/slime/SlimeControl.h"
#include "game/slime/SlimeScaling.h"
#include "platform/GameObject.h"
#include "platform/State.h"
#include "services/AudioController.h"

namespace gloop {

namespace {

constexpr float kEatPush = 7.0f;
constexpr float kEatGrowth = 0.4f;

}  // namespace

void PelletCollision::OnTriggerEnter2D(Collider2D& /*other*/) {
  // An eaten pellet is hidden; a touch in the same step as the bite finds nothing left.
  if (!pellet || !pellet->isActive()) return;
  Vec3 where = pellet->gameObject().position();
  if (pellet->isGem) {
    BarCounterIncrementer::IncreaseGems();
    EffectTrigger::AnimateGem(where);
  } else {
    AudioController::PlaySound(SoundCue::pelletEat);
    SlimeControl::AddSpeed(kEatPush);
    EffectTrigger::AnimateSpit(where);
    if (slimeScale) slimeScale->SetScale(slimeScale->scale + kEatGrowth);
  }
  pellet->makeInvisible();
  ++eaten;
}

void PelletCollision::DumpState(StateWriter& w) const { w.Field("eaten", eaten); }

}  // namespace gloop
