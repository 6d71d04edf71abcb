#pragma once
// Stand-in until the real effects are built: records the gem flights, spits and bursts asked for.
#include "platform/Component.h"
#include "platform/Math.h"

namespace gloop {

class EffectTrigger : public Component, public SingleInstance<EffectTrigger> {
 public:
  GLOOP_COMPONENT(EffectTrigger)

  void Awake() override { RegisterInstance(); }

  /// A collected gem flies from `position` to the gem icon.
  static void AnimateGem(Vec3 position) {
    if (instance) instance->AnimateGemInstance(position);
  }
  /// An eaten pellet's spit effect at `position`.
  static void AnimateSpit(Vec3 position) {
    if (instance) instance->AnimateSpitInstance(position);
  }
  /// The slime's burst at `position`, carried by its velocity `speed`.
  static void AnimateBurst(Vec3 position, Vec3 speed) {
    if (instance) instance->AnimateBurstInstance(position, speed);
  }

  void AnimateGemInstance(Vec3 position) {
    ++gemCalls;
    lastGemPosition = position;
  }
  void AnimateSpitInstance(Vec3 position) {
    ++spitCalls;
    lastSpitPosition = position;
  }
  void AnimateBurstInstance(Vec3 position, Vec3 speed) {
    ++burstCalls;
    lastBurstPosition = position;
    lastBurstSpeed = speed;
  }
  void DumpState(StateWriter& w) const override;

  int gemCalls = 0, spitCalls = 0, burstCalls = 0;
  Vec3 lastGemPosition{}, lastSpitPosition{}, lastBurstPosition{}, lastBurstSpeed{};
};

}  // namespace gloop
