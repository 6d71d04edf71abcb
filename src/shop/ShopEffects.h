#pragma once
// The price paid in sight: gems fly one after another from the wallet at the top of the shop to
// the bought item. Each one that leaves lowers the gem label, each one that lands lowers the
// item's price label, and the last sets off the unlock burst. Dear colours are paid with fewer
// gems worth several each, so no purchase takes more than a few seconds.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/World.h"

namespace gloop {

class GemCounter;
class ShopItem;

class ShopEffects : public Component, public SingleInstance<ShopEffects> {
 public:
  GLOOP_COMPONENT(ShopEffects)

  // ---- scene data
  /// Template of the burst at the item when the last gem lands.
  Template _unlockAnim;
  /// Template of one flying gem.
  Template _gemSprite;
  /// The shop's wallet.
  GemCounter* gCounter = nullptr;

  /// No rotation, given to every copy spawned.
  Vec3 identity{};
  /// The longest and the shortest pause between two gems, seconds.
  static constexpr float maxTime = 0.05f;
  static constexpr float minTime = 0.03f;
  /// Where every gem sets off, world units: the wallet at the top of the shop.
  static constexpr Vec3 gemStart{-0.54f, 6.2f, 0};
  /// The height of the control point of every gem's curve, world units.
  static constexpr float curveHeight = 4.9f;
  /// The control point's sideways spread, world units either way.
  static constexpr float curveSpread = 2.0f;
  /// A gem's flight lasts 1 / flightSpeed seconds.
  static constexpr float flightSpeed = 4.0f;

  /// Starts paying `item`'s price on the live instance.
  static void AnimateGems(ShopItem& item) {
    if (instance) instance->AnimateGemInstance(item);
  }
  void AnimateGemInstance(ShopItem& item);
  /// Nearest whole number; an exact half is not rounded up (12.5 gives 12).
  static int32_t Round(float value);
  static float Abs(float value) { return gloop::Abs(value); }

  void Start() override;
  Sequence GemMotionSetup(ShopItem& item);
  Sequence GemMotion(Vec3 startPos, Vec3 EndPos, ShopItem& item, bool isLast, int gemWorth);
  void DumpState(StateWriter& w) const override;

  // ---- what the payments did, for dumps and tests
  int gemsSent = 0;
  int firstWorth = 0;
  int worthSent = 0;
  /// Sum of the pauses of the last payment, seconds.
  float pauseSum = 0;
  int gemsLanded = 0;
};

}  // namespace gloop
