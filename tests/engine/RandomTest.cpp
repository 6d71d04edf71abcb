/*
 * Checks a seeded random generator and a two-dimensional noise function through their results
 * alone. The generator tests each build their own with fixed seeds, so a run repeats exactly and
 * no test depends on another's draws. Draws records a mixed sequence that the replay test compares
 * between generators; the later tests draw many numbers and check bounds, coverage and evenness.
 * The noise tests need no generator: they sample a grid of points for range, exact lattice values
 * and continuity.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <vector>

#include "platform/Random.h"

namespace gloop {
namespace {

// Interleaves the four kinds of draw, 200 numbers in all, so a replay matches only if each kind
// advances the generator the same way every time.
std::vector<float> Draws(Random& r) {
  std::vector<float> out;
  for (int i = 0; i < 50; ++i) {
    out.push_back(r.Value());
    out.push_back(r.Range(-3.0f, 8.0f));
    out.push_back(static_cast<float>(r.RangeExclusive(0, 1000)));
    out.push_back(static_cast<float>(r.RangeInclusive(-50, 50)));
  }
  return out;
}

TEST(RandomTest, SameSeedReplaysTheSameCourse) {
  Random a(1234), b(1234), c(1235);
  const std::vector<float> first = Draws(a);
  EXPECT_EQ(first, Draws(b));
  EXPECT_NE(first, Draws(c));
  a.Seed(1234);  // restarting mid-sequence goes back to the start
  EXPECT_EQ(first, Draws(a));
  Random zero(0);  // seed 0 must not give a stuck generator
  EXPECT_NE(zero.RangeExclusive(0, 1 << 30), zero.RangeExclusive(0, 1 << 30));
}

TEST(RandomTest, UnitMappingReachesBothEnds) {
  EXPECT_EQ(Random::UnitFromBits(0), 0.0f);
  EXPECT_EQ(Random::UnitFromBits(0xFFFFFF), 1.0f);
  EXPECT_GT(Random::UnitFromBits(1), 0.0f);
  EXPECT_LT(Random::UnitFromBits(0xFFFFFE), 1.0f);
  // The top input maps to exactly 1, so the divisor is 0xFFFFFF, not 0x1000000; 0x800000 therefore
  // lands a hair above one half.
  EXPECT_NEAR(Random::UnitFromBits(0x800000), 0.5f, 1e-6f);
}

TEST(RandomTest, ValueAndRangeStayInsideTheirBounds) {
  Random r(7);
  double sum = 0;
  const int n = 200000;
  for (int i = 0; i < n; ++i) {
    float v = r.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sum += v;
    float g = r.Range(0.1f, 0.7f);
    ASSERT_GE(g, 0.1f);
    ASSERT_LE(g, 0.7f);
  }
  // The mean of 200000 even draws strays by about 0.00065, so 0.005 leaves ample room.
  EXPECT_NEAR(sum / n, 0.5, 0.005);
  EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
}

TEST(RandomTest, IntegerRangesHitEveryValueAndNothingElse) {
  struct Case {
    bool inclusive;
    int32_t min, max;
    std::vector<int32_t> want;  // every value that must appear, and nothing else
  };
  // Empty and reversed ranges give their minimum: 5..5 exclusive yields 5, and 9..2 yields 9.
  const std::vector<Case> cases = {
      {true, 0, 1, {0, 1}},
      {false, 0, 2, {0, 1}},
      {false, -3, 3, {-3, -2, -1, 0, 1, 2}},
      {true, -3, -1, {-3, -2, -1}},
      {true, 5, 5, {5}},
      {false, 5, 5, {5}},
      {true, 9, 2, {9}},
      {false, 9, 2, {9}},
  };
  Random r(99);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.inclusive ? "inclusive " : "exclusive ") + std::to_string(c.min) + ".." +
                 std::to_string(c.max));
    // The map keeps its keys ascending, so each want list must be ascending too.
    std::map<int32_t, int> seen;
    for (int i = 0; i < 2000; ++i) {
      ++seen[c.inclusive ? r.RangeInclusive(c.min, c.max) : r.RangeExclusive(c.min, c.max)];
    }
    std::vector<int32_t> got;
    for (const auto& [v, count] : seen) got.push_back(v);
    EXPECT_EQ(got, c.want);
  }
}

TEST(RandomTest, IntegerRangesAreEven) {
  Random r(5);
  const int buckets = 6, n = 120000;
  std::vector<int> count(buckets);
  for (int i = 0; i < n; ++i) ++count[static_cast<size_t>(r.RangeExclusive(0, buckets))];
  for (int c : count) EXPECT_NEAR(c, n / buckets, n / buckets / 20);  // within 5%
}

// The full range holds 2^32 values, one more than a 32-bit count can express.
TEST(RandomTest, FullIntRangeWorksWithoutOverflow) {
  Random r(3);
  bool negative = false, positive = false;
  for (int i = 0; i < 1000; ++i) {
    int32_t v = r.RangeInclusive(INT32_MIN, INT32_MAX);
    negative |= v < 0;
    positive |= v > 0;
    EXPECT_LT(r.RangeExclusive(INT32_MAX - 1, INT32_MAX), INT32_MAX);
    EXPECT_EQ(r.RangeExclusive(INT32_MIN, INT32_MIN + 1), INT32_MIN);
  }
  EXPECT_TRUE(negative && positive);
}

TEST(PerlinNoiseTest, StaysInUnitRangeAndVaries) {
  float lo = 1.0f, hi = 0.0f;
  // The uneven steps make samples fall at different places within the cells.
  for (float y = -20.0f; y < 20.0f; y += 0.137f) {
    for (float x = -20.0f; x < 20.0f; x += 0.113f) {
      float n = PerlinNoise(x, y);
      ASSERT_GE(n, 0.0f) << x << "," << y;
      ASSERT_LE(n, 1.0f) << x << "," << y;
      lo = std::min(lo, n);
      hi = std::max(hi, n);
    }
  }
  EXPECT_LT(lo, 0.2f);
  EXPECT_GT(hi, 0.8f);
}

TEST(PerlinNoiseTest, IsHalfOnTheLattice) {
  for (int y = -300; y <= 300; y += 7) {
    for (int x = -300; x <= 300; x += 11) {
      ASSERT_EQ(PerlinNoise(static_cast<float>(x), static_cast<float>(y)), 0.5f) << x << "," << y;
    }
  }
}

TEST(PerlinNoiseTest, IsSmoothAcrossCellEdges) {
  // A wrong corner or gradient shows up as a jump where two cells meet, and a wrong fade
  // curve as a kink (the slope changes abruptly) in the pellets' line.
  const float h = 1e-3f;
  auto alongX = [](float x, float y) { return PerlinNoise(x, y); };
  auto alongY = [](float y, float x) { return PerlinNoise(x, y); };
  for (float other = -5.3f; other < 5.0f; other += 0.71f) {
    for (int cell = -6; cell <= 6; ++cell) {
      const float e = static_cast<float>(cell);
      // The plus turns each lambda into a plain function pointer, giving the list one common type.
      for (auto f : {+alongX, +alongY}) {
        SCOPED_TRACE(std::to_string(cell) + " / " + std::to_string(other));
        EXPECT_NEAR(f(e - h, other), f(e + h, other), 0.01f);
        // Each slope is measured wholly on its own side of the edge, so a kink shows as a
        // difference between the two.
        const float slopeBefore = (f(e - h, other) - f(e - 2 * h, other)) / h;
        const float slopeAfter = (f(e + 2 * h, other) - f(e + h, other)) / h;
        EXPECT_NEAR(slopeBefore, slopeAfter, 0.1f);
      }
    }
  }
}

}  // namespace
}  // namespace gloop
