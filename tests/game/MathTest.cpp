#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "game/course/BarControl.h"
#include "game/slime/RelativeCamera.h"
#include "game/slime/SlimeControl.h"
#include "game/slime/SlimeScaling.h"
#include "platform/Math.h"
#include "services/AudioController.h"
#include "shop/ShopEffects.h"

namespace gloop {
namespace {

// Every answer fits a double exactly, the integer ones included.
struct Case {
  template <class T>
  Case(const char* c, T g, double e) : call(c), got(static_cast<double>(g)), expect(e) {}
  const char* call;
  double got, expect;
};

// The game's rounding and limits, and the components' own names for them: each row is one call
// and the answer it must give. The component rows catch a class that drifts from the shared
// rule (a float round where an integer one saturates, a limit turned the wrong way).
TEST(GameMath, RoundingAndLimits) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr double kIntMax = std::numeric_limits<int32_t>::max(), kIntMin = std::numeric_limits<int32_t>::min();
  const float dt = SlimeControl::deltaLimit;
  const Case cases[] = {
      // Halves go away from zero; everything else to the nearest whole number.
      {"RoundHalfAway(0.5)", RoundHalfAway(0.5f), 1},
      {"RoundHalfAway(-0.5)", RoundHalfAway(-0.5f), -1},
      {"RoundHalfAway(1.5)", RoundHalfAway(1.5f), 2},
      {"RoundHalfAway(-1.5)", RoundHalfAway(-1.5f), -2},
      {"RoundHalfAway(0.49)", RoundHalfAway(0.49f), 0},
      {"RoundHalfAway(-0.49)", RoundHalfAway(-0.49f), 0},
      {"RoundHalfAway(2.4999)", RoundHalfAway(2.4999f), 2},
      {"RoundHalfAway(-2.6)", RoundHalfAway(-2.6f), -3},
      {"RoundHalfAway(-0.75)", RoundHalfAway(-0.75f), -1},
      {"RoundHalfAway(7)", RoundHalfAway(7), 7},
      {"RoundHalfAway(-0)", RoundHalfAway(-0.0f), 0},
      {"RoundHalfAway(inf)", RoundHalfAway(kInf), kInf},
      // The shop's payment rounding: exact halves toward zero, everything else to the nearest.
      {"RoundHalfTowardZero(12.5)", RoundHalfTowardZero(12.5f), 12},
      {"RoundHalfTowardZero(-12.5)", RoundHalfTowardZero(-12.5f), -12},
      {"RoundHalfTowardZero(12.6)", RoundHalfTowardZero(12.6f), 13},
      {"RoundHalfTowardZero(4.2)", RoundHalfTowardZero(4.2f), 4},
      {"RoundHalfTowardZero(-0.51)", RoundHalfTowardZero(-0.51f), -1},
      {"RoundHalfTowardZero(inf)", RoundHalfTowardZero(kInf), kInf},
      // The integer form: the same, saturating beyond the integers; not a number gives 0.
      {"RoundToInt32(-7.5)", RoundToInt32(-7.5f), -8},
      {"RoundToInt32(0.25)", RoundToInt32(0.25f), 0},
      {"RoundToInt32(3e9)", RoundToInt32(3e9f), kIntMax},
      {"RoundToInt32(-3e9)", RoundToInt32(-3e9f), kIntMin},
      {"RoundToInt32(inf)", RoundToInt32(kInf), kIntMax},
      {"RoundToInt32(-inf)", RoundToInt32(-kInf), kIntMin},
      {"RoundToInt32(NaN)", RoundToInt32(kNaN), 0},
      {"Abs(-2.5)", Abs(-2.5f), 2.5},
      {"Abs(3)", Abs(3), 3},
      // One-sided limits: the frame-time clamp caps long frames and leaves short ones alone.
      {"AtMost(0.01, dt)", AtMost(0.01f, dt), 0.01f},
      {"AtMost(0.1, dt)", AtMost(0.1f, dt), dt},
      {"AtMost(dt, dt)", AtMost(dt, dt), dt},
      {"AtMost(-2, 1)", AtMost(-2, 1), -2},
      {"AtLeast(0.26, 0.2)", AtLeast(0.26f, 0.2f), 0.26f},
      {"AtLeast(-1, 0.2)", AtLeast(-1, 0.2f), 0.2f},
      // The components' names for them.
      {"SlimeControl::Round(-7.5)", SlimeControl::Round(-7.5f), -8},
      {"SlimeControl::Round(3e9)", SlimeControl::Round(3e9f), kIntMax},
      {"SlimeControl::Round(NaN)", SlimeControl::Round(kNaN), 0},
      {"SlimeControl::Abs(-2.5)", SlimeControl::Abs(-2.5f), 2.5},
      {"SlimeControl::Clamp(0.1, dt)", SlimeControl::Clamp(0.1f, dt), dt},
      {"SlimeControl::Clamp(-2, 1)", SlimeControl::Clamp(-2, 1), -2},
      {"ShopEffects::Round(12.5)", ShopEffects::Round(12.5f), 12},
      {"ShopEffects::Round(4.2)", ShopEffects::Round(4.2f), 4},
      {"ShopEffects::Round(12.6)", ShopEffects::Round(12.6f), 13},
      {"ShopEffects::Round(3e9)", ShopEffects::Round(3e9f), kIntMax},
      {"ShopEffects::Round(NaN)", ShopEffects::Round(kNaN), 0},
      {"ShopEffects::Abs(-2.5)", ShopEffects::Abs(-2.5f), 2.5},
      {"BarControl::Round(-2.5)", BarControl::Round(-2.5f), -3},
      {"BarControl::Round(2.4999)", BarControl::Round(2.4999f), 2},
      {"BarControl::Abs(-2.5)", BarControl::Abs(-2.5f), 2.5},
      {"SlimeScaling::Clamp(0.1, dt)", SlimeScaling::Clamp(0.1f, dt), dt},
      {"SlimeScaling::Clamp(-3, 1)", SlimeScaling::Clamp(-3, 1), -3},
      {"RelativeCamera::Clamp(0.1, dt)", RelativeCamera::Clamp(0.1f, dt), dt},
      {"RelativeCamera::Clamp(0.01, dt)", RelativeCamera::Clamp(0.01f, dt), 0.01f},
      {"AudioController::minPass(-1, 0.2)", AudioController::minPass(-1, 0.2f), 0.2f},
      {"AudioController::minPass(2.21, 0.2)", AudioController::minPass(2.21f, 0.2f), 2.21f},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expect) << c.call;
  EXPECT_FALSE(std::signbit(Abs(-0.0f))) << "Abs(-0) is +0";
}

}  // namespace
}  // namespace gloop
