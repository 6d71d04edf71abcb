#pragma once
// The game scene's effects: gems flying into the wallet, the reward streams that pay them, the
// spit of an eaten pellet, the death burst and the milestone confetti. Everything runs as timed
// sequences of this component, so a scene reload ends every flight uncounted along with it.
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Random.h"
#include "platform/Sequence.h"
#include "platform/World.h"

namespace gloop {

class Animator;
class DeathMenu;
class GemCounter;
class ParticleEmitter;
class SlimeScaling;

/// The confetti template's colour setter.
class ConfettiSettings : public Component {
 public:
  GLOOP_COMPONENT(ConfettiSettings)
  /// The confetti particles (scene data).
  ParticleEmitter* particles = nullptr;
  /// Sets the particles' start colour to `clr` unchanged: components above 1 glow.
  void setColor(Color clr);
  /// Throws the particles once the colour is set: a copy is coloured right after it is spawned,
  /// before its start.
  void Start() override;
};

class EffectTrigger : public Component, public SingleInstance<EffectTrigger> {
 public:
  GLOOP_COMPONENT(EffectTrigger)

  void OnEnable() override;

  /// A collected gem flies from `position` (world units) to the gem icon and pays 1 on landing.
  static void AnimateGem(Vec3 position) {
    if (instance) instance->AnimateGemInstance(position);
  }
  /// Pays `num` gems as flights from the slime, 0.2 s apart; nothing for 0 or less.
  static void Reward(int num) {
    if (instance) instance->reward(num);
  }
  /// A reward the game marks as paid (a milestone's, the hidden one's, the tutorial's): its
  /// `num` gems are stored in the wallet at once, then fly in as `Reward` does, only showing
  /// what is already kept.
  static void StoredReward(int num) {
    if (instance) instance->storedReward(num);
  }
  /// Pays `num` gems already stored (the video's) as flights of 1, 0.05 s apart, then continues
  /// the death menu.
  static void FastReward(int num) {
    if (instance) instance->fastReward(num);
  }
  /// Throws confetti in `clr` (components above 1 glow).
  static void Confettiexplosion(Color clr) {
    if (instance) instance->confettiexplosion(clr);
  }
  /// An eaten pellet at `position` leaves a spit on the slime's rim that sinks into it.
  static void AnimateSpit(Vec3 position) {
    if (instance) instance->AnimateSpitInstance(position);
  }
  /// The slime's burst at `position`, carried by its velocity `speed`.
  static void AnimateBurst(Vec3 position, Vec3 speed) {
    if (instance) instance->AnimateBurstInstance(position, speed);
  }

  void AnimateGemInstance(Vec3 position);
  void fastReward(int num) { StartSequence(FastGemReward(num)); }
  void reward(int num) { startReward(num, false); }
  void storedReward(int num);
  void confettiexplosion(Color clr);
  void AnimateSpitInstance(Vec3 position);
  /// Spawns `SlimeBurst` one unit ahead of `position` along `speed`, its up axis along the line
  /// of motion, and destroys it two seconds later.
  void AnimateBurstInstance(Vec3 position, Vec3 speed);
  /// The burst's turn in degrees for a slime moving with `speed`; 0 when it has no direction.
  static float BurstAngle(Vec3 speed);
  /// The first free spit of the pool, now active; nullptr when all are in use.
  GameObject* lookForSpit();

  // Scene data.
  /// The wallet every landing gem counts up.
  GemCounter* gemcounter = nullptr;
  /// The flying gem, copied once per flight.
  Template gemSprite;
  /// The spit pool: inactive while free.
  std::vector<GameObject*> _spitList;
  /// The death burst's template.
  Template SlimeBurst;
  /// Where reward flights leave from and spits sit.
  GameObject* slime = nullptr;
  /// Half its scale is the slime's radius.
  SlimeScaling* slimeScale = nullptr;
  /// The gem icon (an interface element): every flight ends on its current place.
  GameObject* gemImage = nullptr;
  /// The gem icon's animations; "Pulse" on every landing.
  Animator* gemAnim = nullptr;
  /// The confetti template, copied where it stands.
  Template _confetti;
  /// Continued when a fast reward ends.
  DeathMenu* deathMenu = nullptr;

  // Cached by the enable routine.
  Vec3 identity{};
  /// One wait shared by every step of every reward stream.
  WaitSeconds w4sGem{0.2f};
  int spitLenght = 0;

  void DumpState(StateWriter& w) const override;

  // What the other components asked of the effects, counted as they ask; kept out of the dumps,
  // which hold the effects' own state. Tests read them to see who asked for what.
  int gemCalls = 0, spitCalls = 0, burstCalls = 0, rewardCalls = 0, confettiCalls = 0;
  Vec3 lastGemPosition{}, lastSpitPosition{}, lastBurstPosition{}, lastBurstSpeed{};
  int lastReward = 0;
  /// Every gem the rewards asked for, landed or not.
  int rewardedGems = 0;
  Color lastConfettiColor{};

 private:
  void startReward(int num, bool stored);
  // `stored`: the flights' gems are in the store already and only land on the label.
  Sequence GemReward(int num, int mult, bool stored);
  Sequence FastGemReward(int num);
  Sequence GemMotion(Vec3 position, int mult, bool stored = false);
  Sequence SpitMotion(Vec3 position, GameObject* spit);
  float SlimeRadius() const;
  Vec3 SlimePosition() const;
};

}  // namespace gloop
