#include "game/slime/DeathReset.h"

#include "game/rewards/DeathMenu.h"
#include "game/rewards/EffectTrigger.h"
#include "game/score/TextMaker.h"
#include "game/slime/RelativeCamera.h"
#include "game/slime/SlimeControl.h"
#include "platform/GameObject.h"
#include "platform/State.h"
#include "services/AudioController.h"
#include "services/Vibration.h"

namespace gloop {

void DeathReset::Start() { isDead = false; }

void DeathReset::Update() {
  // A hanging or dragged slime may sit low on the screen without ending anything.
  if (!slime || !slime->launch || isDead) return;
  const GameObject& slimeObj = slime->gameObject();
  const float y = slimeObj.position().y;
  // The drawn body's width: a grown slime must fall further before all of it is gone.
  const float sx = (body ? body : &slimeObj)->localScale.x;
  if (!(y < -0.5f * sx - 8.0f)) return;

  // A slime killed by a miss or by shrinking already got its message where it froze.
  if (!slime->death) TextMaker::CreateDeathText({0, -7, 0});
  const Vec3 velocity = slime->GetSpeed();
  if (Camera) Camera->AddSpeed(velocity);
  EffectTrigger::AnimateBurst(slimeObj.position(), velocity);
  isDead = true;
  slime->Kill();
  Vibration::Vibrate(world(), 40);
  AudioController::PlaySound(SoundCue::fallDeath);
  StartSequence(PauseReset());
}

void DeathReset::DumpState(StateWriter& w) const { w.Field("isDead", isDead); }

Sequence DeathReset::PauseReset() {
  co_await WaitSeconds{1.0f};
  // The slime stops falling under the death menu.
  slime->isInteractive = false;
  DeathMenu::DeathScreen();
}

}  // namespace gloop
