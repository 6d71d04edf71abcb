// A vibration pattern laid out for a rumble that plays on and off times in turn.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Services.h"

namespace gloop {
namespace {

// Pattern entries alternate off, on, starting with an off, while the steps start with an on.
TEST(RumbleSteps, APatternBecomesOnAndOffTimesFromAnOn) {
  struct Case {
    const char* name;
    std::vector<long> pattern;
    // Index of the entry to resume from after the last; -1 plays the pattern once.
    int repeat;
    // Bounds the sum of all steps, shortening the last one: with 420, two rounds of 100 and 50 use
    // 300, then 100 leaves 20 of the next 50.
    long limit;
    std::vector<long> steps;
  };
  const Case cases[] = {
      {"a wait first: an on of nothing", {100, 200, 50, 300}, -1, 10000, {0, 100, 200, 50, 300}},
      {"no wait: the first on at once", {0, 200, 50, 300}, -1, 10000, {200, 50, 300}},
      {"repeated from an off: the off and on again", {0, 100, 50}, 1, 420, {100, 50, 100, 50, 100, 20}},
      {"repeated from an on: two ons in a row are one", {0, 100}, 1, 350, {350}},
      {"a repeat outside the pattern plays it once", {0, 100, 50}, 3, 10000, {100, 50}},
      {"a repeat of nothing plays it once", {0, 100, 0, 0}, 2, 10000, {100}},
      {"negative times are nothing: the ons around one join", {-5, 100, -20, 30}, -1, 10000, {130}},
      {"cut at the limit", {0, 8000, 1000, 8000}, -1, 10000, {8000, 1000, 1000}},
      {"nothing", {}, 0, 10000, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RumbleSteps(c.pattern, c.repeat, c.limit), c.steps);
  }
}

}  // namespace
}  // namespace gloop
