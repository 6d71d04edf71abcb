// Stand-in until the real effects are built: gem flights, rewards, spits and confetti are
// counted with the arguments of the last one, and a gem lands in the wallet in the moment it is
// asked for; a video's fast reward lands its gems and ends the run at once. The burst is counted
// too, and played.
#include "game/rewards/EffectTrigger.h"

#include <cmath>

#include "game/rewards/DeathMenu.h"
#include "game/rewards/GemCounter.h"
#include "platform/GameObject.h"
#include "platform/SaturatingMath.h"
#include "platform/State.h"

namespace gloop {

float EffectTrigger::BurstAngle(Vec3 speed) {
  // A still slime has no line of motion: the splash stands upright.
  if (speed.x == 0 && speed.y == 0) return 0;
  // The one-argument arctangent keeps the splash's up axis in the upper half of the screen.
  float theta = std::atan(speed.y / speed.x) * 57.29578f - 90.0f;
  if (theta < -90.0f) theta += 180.0f;
  return theta;
}

void EffectTrigger::AnimateGemInstance(Vec3 position) {
  ++gemCalls;
  lastGemPosition = position;
  if (gemcounter) gemcounter->Increment();
}

void EffectTrigger::reward(int num) {
  ++rewardCalls;
  lastReward = num;
  if (num <= 0) return;
  rewardedGems = SaturatingAdd(rewardedGems, num);
  if (gemcounter)
    for (int i = 0; i < num; ++i) gemcounter->Increment();
}

void EffectTrigger::fastReward(int num) {
  ++fastRewardCalls;
  lastFastReward = num;
  if (gemcounter)
    for (int i = 0; i < num; ++i) gemcounter->Increment();
  if (deathMenu) deathMenu->Continue();
}

void EffectTrigger::AnimateBurstInstance(Vec3 position, Vec3 speed) {
  ++burstCalls;
  lastBurstPosition = position;
  lastBurstSpeed = speed;
  if (!SlimeBurst) return;
  GameObject& burst = world().Spawn(SlimeBurst, position + speed.Normalized(), {0, 0, BurstAngle(speed)});
  world().Destroy(burst, 2.0f);
}

void EffectTrigger::DumpState(StateWriter& w) const {
  w.Field("gemCalls", gemCalls);
  w.Field("spitCalls", spitCalls);
  w.Field("burstCalls", burstCalls);
  w.Field("lastGemPosition", lastGemPosition);
  w.Field("lastSpitPosition", lastSpitPosition);
  w.Field("lastBurstPosition", lastBurstPosition);
  w.Field("lastBurstSpeed", lastBurstSpeed);
  w.Field("rewardCalls", rewardCalls);
  w.Field("lastReward", lastReward);
  w.Field("rewardedGems", rewardedGems);
  w.Field("confettiCalls", confettiCalls);
  w.Field("lastConfettiColor", lastConfettiColor);
}

}  // namespace gloop
