#include "shop/ShopEffects.h"

#include <string>

#include "game/rewards/GemCounter.h"
#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/State.h"
#include "platform/Ui.h"
#include "services/ShopAudioController.h"
#include "services/Vibration.h"
#include "shop/ShopItem.h"

namespace gloop {

namespace {

// Where an item stands in the world: an interface item where the camera shows it.
Vec3 WorldPointOf(const GameObject& o) {
  if (const UiRect* rect = o.Get<UiRect>()) return rect->WorldPosition();
  return o.position();
}

}  // namespace

void ShopEffects::Start() {
  identity = {};
  RegisterInstance();
}

int32_t ShopEffects::Round(float value) { return WholeToInt32(RoundHalfTowardZero(value)); }

void ShopEffects::AnimateGemInstance(ShopItem& item) { StartSequence(GemMotionSetup(item)); }

Sequence ShopEffects::GemMotionSetup(ShopItem& item) {
  const Vec3 at = WorldPointOf(item.gameObject());
  const Vec2 itemPos = at.xy();
  const int price = item.getPrice();
  world().services().Log("PRICE: " + std::to_string(price));
  gemsSent = firstWorth = worthSent = 0;
  pauseSum = 0;
  // The worth follows what remains, not the price: past 83 gems left, every 0.03 s a gem worth
  // a twentieth of the rest; from 83 down single gems, slowing to one every 0.05 s.
  int i = price;
  while (i > 0) {
    float gemTime = 2.5f / static_cast<float>(i);
    int dec = 1;
    if (gemTime > maxTime) {
      gemTime = maxTime;
    } else if (gemTime < minTime) {
      dec = Round(static_cast<float>(i) * 0.05f);
      gemTime = minTime;
    }
    const bool isLast = i == 1;
    if (gemsSent == 0) firstWorth = dec;
    ++gemsSent;
    worthSent += dec;
    pauseSum += gemTime;
    StartSequence(GemMotion(gemStart, {itemPos.x, itemPos.y, 0}, item, isLast, dec));
    co_await WaitSeconds{gemTime};
    i -= dec;
  }
}

Sequence ShopEffects::GemMotion(Vec3 startPos, Vec3 EndPos, ShopItem& item, bool isLast, int gemWorth) {
  for (int k = 0; k < gemWorth; ++k)
    if (gCounter) gCounter->Decrement();
  GameObject* gem = _gemSprite ? &world().Spawn(_gemSprite, startPos, identity) : nullptr;
  const Vec2 middle{world().effectsRandom().Range(-curveSpread, curveSpread), curveHeight};
  const Vec2 start = startPos.xy();
  const Vec2 end = EndPos.xy();
  float lerpValue = 0;
  // A quadratic curve through the random control point, eased by the cube: slow off the
  // wallet, fast into the item.
  while (lerpValue < 1) {
    lerpValue += flightSpeed * world().time().deltaTime;
    const float t = lerpValue * lerpValue * lerpValue;
    const float c = Clamp01(t);
    const Vec2 p1 = start + (middle - start) * c;
    const Vec2 p2 = middle + (end - middle) * c;
    const Vec2 position = p1 + (p2 - p1) * c;
    if (gem) gem->SetPosition({position.x, position.y, 0});
    co_await NextFrame{};
  }
  if (isLast && _unlockAnim) world().Spawn(_unlockAnim, EndPos, identity);
  for (int k = 0; k < gemWorth; ++k) item.DecrementPrice();
  ++gemsLanded;
  ShopAudioController::PlaySound(ShopSoundCue::gemPop);
  Vibration::Vibrate(world(), 10);
  if (gem) world().Destroy(*gem);
}

void ShopEffects::DumpState(StateWriter& w) const {
  w.Field("maxTime", maxTime);
  w.Field("minTime", minTime);
  w.Field("gemsSent", gemsSent);
  w.Field("firstWorth", firstWorth);
  w.Field("worthSent", worthSent);
  w.Field("pauseSum", pauseSum);
  w.Field("gemsLanded", gemsLanded);
}

}  // namespace gloop
