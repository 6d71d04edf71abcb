#pragma once
// Stand-in until the real effects are built: records the gem flights, rewards, spits and
// confetti asked for, and lands every gem in the wallet at once, so the gem count already moves
// as a player collects and earns gems. The death burst is already the real one: a copy of the
// scene's splash, aligned with the slime's fall, that lives two seconds.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/World.h"

namespace gloop {

class DeathMenu;
class GemCounter;

class EffectTrigger : public Component, public SingleInstance<EffectTrigger> {
 public:
  GLOOP_COMPONENT(EffectTrigger)

  void Awake() override { RegisterInstance(); }

  /// A collected gem flies from `position` to the gem icon.
  static void AnimateGem(Vec3 position) {
    if (instance) instance->AnimateGemInstance(position);
  }
  /// Pays `num` gems as flights from the slime; nothing for 0 or less.
  static void Reward(int num) {
    if (instance) instance->reward(num);
  }
  /// Pays a finished video's `num` gems as flights from the slime, then ends the run through
  /// the death menu.
  static void FastReward(int num) {
    if (instance) instance->fastReward(num);
  }
  /// Throws confetti in `clr` (components above 1 glow).
  static void Confettiexplosion(Color clr) {
    if (instance) instance->confettiexplosion(clr);
  }
  /// An eaten pellet's spit effect at `position`.
  static void AnimateSpit(Vec3 position) {
    if (instance) instance->AnimateSpitInstance(position);
  }
  /// The slime's burst at `position`, carried by its velocity `speed`.
  static void AnimateBurst(Vec3 position, Vec3 speed) {
    if (instance) instance->AnimateBurstInstance(position, speed);
  }

  void AnimateGemInstance(Vec3 position);
  void reward(int num);
  void fastReward(int num);
  void confettiexplosion(Color clr) {
    ++confettiCalls;
    lastConfettiColor = clr;
  }
  void AnimateSpitInstance(Vec3 position) {
    ++spitCalls;
    lastSpitPosition = position;
  }
  /// Spawns `SlimeBurst` one unit ahead of `position` along `speed`, its up axis along the line
  /// of motion, and destroys it two seconds later.
  void AnimateBurstInstance(Vec3 position, Vec3 speed);
  /// The burst's turn in degrees for a slime moving with `speed`; 0 when it has no direction.
  static float BurstAngle(Vec3 speed);

  /// The death burst's template (scene data).
  Template SlimeBurst;
  /// The wallet every gem lands in.
  GemCounter* gemcounter = nullptr;
  /// The menu that ends the run after a fast reward.
  DeathMenu* deathMenu = nullptr;
  void DumpState(StateWriter& w) const override;

  int gemCalls = 0, spitCalls = 0, burstCalls = 0, rewardCalls = 0, confettiCalls = 0;
  Vec3 lastGemPosition{}, lastSpitPosition{}, lastBurstPosition{}, lastBurstSpeed{};
  int lastReward = 0;
  int fastRewardCalls = 0, lastFastReward = 0;
  /// Every gem the rewards asked for, landed or not.
  int rewardedGems = 0;
  Color lastConfettiColor{};
};

}  // namespace gloop
