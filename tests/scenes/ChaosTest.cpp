// The chaos player's checks, fed the saves a faulty game would make, and a short chaos run on
// the real game, which must find nothing.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/bot/ChaosCheck.h"
#include "app/bot/ChaosDriver.h"
#include "scenes/SlimeCatalogue.h"

namespace gloop::bot {
namespace {

using Rules = std::array<int64_t, kChaosRules>;

// Each case seeds a new checker with the store as it stood, then commits whole stores in order,
// each judged against its predecessor. The starting store is only a baseline, so it is not counted
// as a commit. A key that is absent differs from one holding 0: "Egg" or "tut" appearing with 0 is
// what makes its reward due.
TEST(ChaosCheck, EachSaveIsJudgedAgainstTheOneBeforeIt) {
  // Index 3 must match the key "3u" in the purchase cases, since that key is what accounts for the
  // drop in gems.
  const int price = slime_catalogue::colours[3].price;
  struct Case {
    const char* name;
    StoreValues start;
    std::vector<StoreValues> saves;
    Rules breaches;  // gems, reward, best, stuck
  };
  // A later save does not make up for an earlier breach. In the split purchase the first save
  // loses the price with no colour to show for it, which counts once; the second leaves the gems
  // unchanged and adds nothing.
  const Case cases[] = {
      {"gems caught, then saved", {{"Gems", 10}}, {{{"Gems", 14}}}, {0, 0, 0, 0}},
      {"a save below the last one", {{"Gems", 128}}, {{{"Gems", 102}}}, {1, 0, 0, 0}},
      {"a purchase: the price and the colour in one save",
       {{"Gems", 500}},
       {{{"Gems", 500 - price}, {"3u", 1}}},
       {0, 0, 0, 0}},
      {"a purchase saved in two: the gems first",
       {{"Gems", 500}},
       {{{"Gems", 500 - price}}, {{"Gems", 500 - price}, {"3u", 1}}},
       {1, 0, 0, 0}},
      {"a purchase charged twice", {{"Gems", 500}}, {{{"Gems", 500 - 2 * price}, {"3u", 1}}}, {1, 0, 0, 0}},
      {"the first milestone's gem with its progress", {}, {{{"Gems", 1}, {"MM", 25}}}, {0, 0, 0, 0}},
      {"a milestone's progress without its gem", {}, {{{"MM", 25}}, {{"Gems", 1}, {"MM", 25}}}, {0, 1, 0, 0}},
      {"two milestones in one save owe both", {{"MM", 25}}, {{{"Gems", 2}, {"MM", 100}}}, {0, 1, 0, 0}},
      {"the hidden reward with its 50", {}, {{{"Gems", 50}, {"Egg", 0}}}, {0, 0, 0, 0}},
      {"the hidden reward short of one", {}, {{{"Gems", 49}, {"Egg", 0}}}, {0, 1, 0, 0}},
      {"the tutorial's 10 with its end", {}, {{{"Gems", 10}, {"tut", 0}}}, {0, 0, 0, 0}},
      {"the tutorial ended with nothing", {}, {{{"Gems", 0}, {"tut", 0}}}, {0, 1, 0, 0}},
      {"a returning player's tutorial was over already", {{"tut", 0}}, {{{"tut", 0}, {"HS", 3}}}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChaosCheck check(c.start);
    for (const StoreValues& s : c.saves) check.Commit(s, "");
    // The whole array is compared, so a breach counted under the wrong rule fails as well.
    EXPECT_EQ(check.tally().violations, c.breaches);
    EXPECT_EQ(check.tally().commits, static_cast<int64_t>(c.saves.size()));
  }
}

// One checker runs through all the steps and its tally is never reset, so the expected counts are
// running totals and the order of calls matters.
TEST(ChaosCheck, VideosBestScoresAndRelaunchesAreHeldToWhatWasEarned) {
  ChaosCheck check({{"Gems", 100}});
  check.Commit({{"Gems", 120}}, "");
  check.VideoPaid(20, 100, "");
  EXPECT_EQ(check.tally().total(), 0) << "a video's gems saved in its frame";
  // 110 + 20 makes 130, but the last save holds 120; the call before needed only 100 + 20.
  check.VideoPaid(20, 110, "");
  EXPECT_EQ(check.tally().violations[1], 1) << "a video saved short of its gems";

  check.RunOver(30, "");
  check.Relaunch({{"Gems", 120}, {"HS", 30}});
  EXPECT_EQ(check.tally().violations[2], 0);
  check.RunOver(45, "");
  check.Relaunch({{"Gems", 120}, {"HS", 30}});
  check.Relaunch({{"Gems", 120}, {"HS", 30}});
  EXPECT_EQ(check.tally().violations[2], 1) << "a best lost is counted once";

  // Gems fall from 120 to 90 with no purchase to explain it.
  check.Relaunch({{"Gems", 90}, {"HS", 30}});
  EXPECT_EQ(check.tally().violations[0], 1) << "the disk is judged as one more save";
  check.Stuck(6, "");
  EXPECT_EQ(check.tally().violations[3], 1);
  EXPECT_EQ(check.tally().relaunches, 4);
  EXPECT_FALSE(check.tally().examples[0].empty());
}

// Killed and relaunched forty times, new players and returning ones, the game keeps all.
TEST(ChaosPlayer, FortyKillsOfTheGameLoseNothingAndNothingSticks) {
  ChaosOptions options;
  options.kills = 40;
  options.livesPerPlayer = 10;
  options.seed = 5;
  const ChaosTally t = RunChaos(options);
  EXPECT_EQ(t.kills, 40);
  EXPECT_EQ(t.relaunches, 40);
  EXPECT_GT(t.commits, 40);
  // Each rule had something to judge.
  EXPECT_GT(t.purchases, 0);
  EXPECT_GT(t.rewards, 0);
  EXPECT_GT(t.videos, 0);
  EXPECT_GT(t.runs, 0);
  EXPECT_EQ(t.total(), 0) << ChaosReport(t);
}

}  // namespace
}  // namespace gloop::bot
