#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "platform/CacheAging.h"

namespace gloop {
namespace {

struct Made {
  int64_t lastUsed = 0;
  int64_t weight = 0;
};

// What a cache keeps once a second: an entry unused past the keeping time goes only while the
// cache weighs more than its budget; one drawn lately stays whatever the cache weighs.
TEST(CacheAging, UnusedEntriesGoOnlyWhileTheCacheIsOverItsBudget) {
  struct Case {
    int64_t frame, budget;
    std::vector<int> kept;
  };
  // Entries 1 and 2 last drawn at frame 0, 3 at frame 200; weights 5, 4, 3 (12 in all).
  const Case cases[] = {
      {240, 12, {1, 2, 3}},  // within the budget: nothing is let go
      {240, 9, {2, 3}},      // over by 3: the first unused entry is enough
      {240, 4, {3}},         // over by 8: both unused ones go
      {240, 0, {3}},         // no budget: every unused one goes, the used one stays
      {241, 0, {1, 2, 3}},   // not a whole second: nothing is looked at
      {120, 0, {1, 2, 3}},   // not unused for long enough yet
  };
  for (const Case& c : cases) {
    std::map<int, Made> entries{{1, {0, 5}}, {2, {0, 4}}, {3, {200, 3}}};
    std::vector<int> released;
    ForgetUnusedOver(
        c.frame, entries, c.budget, [](int, const Made& m) { return m.weight; },
        [&](Made& m) { released.push_back(static_cast<int>(m.weight)); });
    std::vector<int> kept;
    for (const auto& [key, m] : entries) kept.push_back(key);
    EXPECT_EQ(kept, c.kept) << "frame " << c.frame << ", budget " << c.budget;
    EXPECT_EQ(released.size() + kept.size(), 3u);
  }
}

// With no budget, every unused entry goes, as the caches without one have always aged.
TEST(CacheAging, WithoutABudgetEveryUnusedEntryGoes) {
  std::map<int, Made> entries{{1, {0, 1}}, {2, {100, 1}}, {3, {170, 1}}};
  int released = 0;
  ForgetUnused(300, entries, [&](Made&) { ++released; });
  EXPECT_EQ(released, 2);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries.begin()->first, 3);
}

}  // namespace
}  // namespace gloop
