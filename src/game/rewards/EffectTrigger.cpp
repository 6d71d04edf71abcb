// Gem flights end on the icon's place as the camera shows it in that frame, so a gem still
// lands on the icon while the view shakes or drifts. A flight counts only when it lands: the
// wallet's label climbs one gem at a time, in the order the flights arrive.
#include "game/rewards/EffectTrigger.h"

#include <cmath>

#include "game/rewards/DeathMenu.h"
#include "game/rewards/GemCounter.h"
#include "game/slime/SlimeScaling.h"
#include "platform/Animation.h"
#include "platform/GameObject.h"
#include "platform/Particles.h"
#include "platform/SaturatingMath.h"
#include "platform/State.h"
#include "platform/Ui.h"
#include "services/AudioController.h"
#include "services/Vibration.h"

namespace gloop {
namespace {

// Every flight bends through a point high on the left half of the view before it reaches the
// icon in the top-right corner.
constexpr float kControlY = 1.9f, kControlMinX = -5.0f, kControlMaxX = 2.7f;
// A flight takes a third of a second of game time.
constexpr float kFlightSpeed = 3.0f;
constexpr long kGemPulseMs = 30, kSpitPulseMs = 20;
constexpr float kFastRewardStep = 0.05f;
// Longer than a flight (1/3 s and a frame): every fast-reward gem has landed when the run ends.
constexpr float kFastRewardSettle = 0.4f;
// The spit sits this far beyond the slime's rim and sinks from the rim to 0.6 of the radius.
constexpr float kSpitOffset = 0.25f, kSpitSink = 1.5f, kSpitEnd = 0.6f;
constexpr float kBurstLife = 2.0f, kConfettiLife = 3.0f;

Vec2 Lerp2(Vec2 a, Vec2 b, float f) {
  f = Clamp01(f);
  return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
}

}  // namespace

void ConfettiSettings::setColor(Color clr) {
  if (particles) particles->startColor = clr;
}

void ConfettiSettings::Start() {
  if (particles) particles->Play();
}

void EffectTrigger::OnEnable() {
  RegisterInstance();
  spitLenght = static_cast<int>(_spitList.size());
  identity = {};
  w4sGem = WaitSeconds{0.2f};
}

float EffectTrigger::BurstAngle(Vec3 speed) {
  // A still slime has no line of motion: the splash stands upright.
  if (speed.x == 0 && speed.y == 0) return 0;
  // The one-argument arctangent keeps the splash's up axis in the upper half of the screen.
  float theta = std::atan(speed.y / speed.x) * 57.29578f - 90.0f;
  if (theta < -90.0f) theta += 180.0f;
  return theta;
}

Vec3 EffectTrigger::SlimePosition() const { return slime ? slime->position() : Vec3{}; }

float EffectTrigger::SlimeRadius() const { return slimeScale ? slimeScale->GetScale() * 0.5f : 0.0f; }

void EffectTrigger::AnimateGemInstance(Vec3 position) {
  ++gemCalls;
  lastGemPosition = position;
  StartSequence(GemMotion(position, 1));
}

void EffectTrigger::storedReward(int num) {
  GemCounter::IncreaseGems(num);
  startReward(num, true);
}

void EffectTrigger::startReward(int num, bool stored) {
  ++rewardCalls;
  lastReward = num;
  if (num > 0) rewardedGems = SaturatingAdd(rewardedGems, num);
  if (num <= 10) {
    StartSequence(GemReward(num, 1, stored));
    return;
  }
  // At most ten flights of equal value, with the remainder as flights of 1 alongside them.
  const int m = static_cast<int>(static_cast<float>(num) * 0.1f);
  StartSequence(GemReward(10, m, stored));
  StartSequence(GemReward(num % 10, 1, stored));
}

Sequence EffectTrigger::GemReward(int num, int mult, bool stored) {
  for (int i = 0; i < num; ++i) {
    co_await w4sGem;
    StartSequence(GemMotion(SlimePosition(), mult, stored));
  }
}

Sequence EffectTrigger::FastGemReward(int num) {
  for (int i = 0; i < num; ++i) {
    co_await WaitSeconds{kFastRewardStep};
    StartSequence(GemMotion(SlimePosition(), 1, true));
  }
  co_await WaitSeconds{kFastRewardSettle};
  if (deathMenu) deathMenu->Continue();
}

Sequence EffectTrigger::GemMotion(Vec3 position, int mult, bool stored) {
  AudioController::PlaySound(SoundCue::gemCollect);
  Vibration::Vibrate(world(), kGemPulseMs);
  GameObject* gem = &world().Spawn(gemSprite, position, identity);
  const Vec2 m{world().effectsRandom().Range(kControlMinX, kControlMaxX), kControlY};
  const Vec2 s{position.x, position.y};
  float t = 0;
  for (;;) {
    t += kFlightSpeed * world().time().deltaTime;
    const float f = (t - 1) * (t - 1) * (t - 1) + 1;
    Vec2 g = s;
    if (gemImage)
      if (const UiRect* icon = gemImage->Get<UiRect>()) g = icon->WorldPosition().xy();
    const Vec2 p = Lerp2(Lerp2(s, m, f), Lerp2(m, g, f), f);
    gem->SetPosition({p.x, p.y, 0});
    co_await NextFrame{};
    if (t >= 1) break;
  }
  if (gemcounter && stored)
    gemcounter->Land(mult);
  else if (gemcounter)
    for (int i = 0; i < mult; ++i) gemcounter->Increment();
  if (gemAnim) gemAnim->SetTrigger("Pulse");
  world().Destroy(*gem);
}

GameObject* EffectTrigger::lookForSpit() {
  for (int i = 0; i < spitLenght; ++i) {
    GameObject* spit = _spitList[static_cast<size_t>(i)];
    if (spit && !spit->activeSelf()) {
      spit->SetActive(true);
      return spit;
    }
  }
  return nullptr;
}

void EffectTrigger::AnimateSpitInstance(Vec3 position) {
  ++spitCalls;
  lastSpitPosition = position;
  Vibration::Vibrate(world(), kSpitPulseMs);
  if (GameObject* spit = lookForSpit()) StartSequence(SpitMotion(position, spit));
}

// The spit follows the slime as it moves and grows: its place is worked out from the slime's
// current position and radius in every frame.
Sequence EffectTrigger::SpitMotion(Vec3 position, GameObject* spit) {
  const Vec3 n = (position - SlimePosition()).Normalized();
  spit->SetPosition(SlimePosition() + n * (SlimeRadius() + kSpitOffset));
  float k = 1;
  do {
    k -= kSpitSink * world().time().deltaTime;
    spit->SetPosition(SlimePosition() + n * (SlimeRadius() * k + kSpitOffset));
    co_await NextFrame{};
  } while (k > kSpitEnd);
  spit->SetActive(false);
}

void EffectTrigger::AnimateBurstInstance(Vec3 position, Vec3 speed) {
  ++burstCalls;
  lastBurstPosition = position;
  lastBurstSpeed = speed;
  if (!SlimeBurst) return;
  GameObject& burst = world().Spawn(SlimeBurst, position + speed.Normalized(), {0, 0, BurstAngle(speed)});
  world().Destroy(burst, kBurstLife);
}

void EffectTrigger::confettiexplosion(Color clr) {
  ++confettiCalls;
  lastConfettiColor = clr;
  if (!_confetti) return;
  GameObject& confetti = world().SpawnInPlace(_confetti);
  if (auto* settings = confetti.Get<ConfettiSettings>()) settings->setColor(clr);
  world().Destroy(confetti, kConfettiLife);
}

void EffectTrigger::DumpState(StateWriter& w) const {
  w.Field("identity", identity);
  w.Field("w4sGem", w4sGem.seconds);
  w.Field("spitLenght", spitLenght);
  w.BeginArray("_spitList");
  for (const GameObject* spit : _spitList) w.Value(spit && spit->activeSelf());
  w.EndArray();
}

}  // namespace gloop
