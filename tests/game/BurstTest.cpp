// The death burst: turned along the slime's fall, one unit ahead of it, gone two seconds later.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/rewards/EffectTrigger.h"

namespace gloop::testing {
namespace {

TEST(DeathBurst, TurnsItsUpAxisAlongTheLineOfMotion) {
  struct Case {
    Vec3 speed;
    float degrees;
  };
  const Case cases[] = {
      {{0, -9, 0}, 0},  {{0, 9, 0}, 0},      // straight down or up: upright
      {{5, -5, 0}, 45}, {{-5, -5, 0}, -45},  // falling to the right, to the left
      {{5, 5, 0}, -45}, {{-4, 0, 0}, -90},   // rising to the right; purely sideways
      {{0, 0, 0}, 0},                        // no motion: upright, never NaN
  };
  for (const Case& c : cases)
    EXPECT_NEAR(EffectTrigger::BurstAngle(c.speed), c.degrees, 1e-4f) << c.speed.x << ", " << c.speed.y;
}

TEST(DeathBurst, SplashesOneUnitAheadOfTheSlimeForTwoSeconds) {
  GameFixture g;
  g.Frames(2);
  g.Get<EffectTrigger>().AnimateBurstInstance({1, -9, 0}, {3, -4, 0});
  GameObject* burst = g.world.Find("SlimeBurst");
  ASSERT_NE(burst, nullptr);
  EXPECT_NEAR(burst->position().x, 1.6f, 1e-5f);
  EXPECT_NEAR(burst->position().y, -9.8f, 1e-5f);
  EXPECT_NEAR(burst->localEulerAngles.z, EffectTrigger::BurstAngle({3, -4, 0}), 1e-5f);
  g.Frames(119);
  EXPECT_NE(g.world.Find("SlimeBurst"), nullptr);
  g.Frames(2);
  EXPECT_EQ(g.world.Find("SlimeBurst"), nullptr);
}

}  // namespace
}  // namespace gloop::testing
