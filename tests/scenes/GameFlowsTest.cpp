// Whole runs of the game scene played from `gloop sim` scripts, the way a player plays them:
// what the store keeps and what the dumps show.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SimRun.h"
#include "scenes/Scenes.h"

namespace gloop {
namespace {

// The first throw after the tutorial, seed 2: a long pull down from the hanging slime that
// flies through a ring, picking up gems on the way.
const char* kFirstThrow =
    "seed 2\nstore tut=0\nscene 2\n"
    "at 31 down world 0 -4\nat 32 move world 0.0416667 -4.33333\nat 33 move world 0.0833333 -4.66667\n"
    "at 34 move world 0.125 -5\nat 35 move world 0.166667 -5.33333\nat 36 move world 0.208333 -5.66667\n"
    "at 37 move world 0.25 -6\nat 38 move world 0.291667 -6.33333\nat 39 move world 0.333333 -6.66667\n"
    "at 40 move world 0.375 -7\nat 41 move world 0.416667 -7.33333\nat 42 move world 0.458333 -7.66667\n"
    "at 43 move world 0.5 -8\nat 44 up\n";

std::vector<std::string> Play(const std::string& text) { return PlaySimScript(text, RegisterGameScenes); }

TEST(GameFlows, AFirstRunThatReachesTheFirstMilestonePaysItsGemAndStoresTheNext) {
  auto dumps =
      Play(std::string(kFirstThrow) + "at 300 down world 0 -2\nat 301 up\nat 301 dump\nat 464 dump\nrun 464\n");
  ASSERT_EQ(dumps.size(), 2u);
  const std::string& d = dumps[0];
  // The catch credits row 51: past three milestones, it fires only the first.
  EXPECT_TRUE(Has(d, "\"TotalScore\":51,")) << d;
  // The second milestone's message is the next to come, and the first one's gem is stored with
  // that progress, along with the 17 gems of the flight already landed, before any of its
  // flights has landed.
  EXPECT_TRUE(Has(d, "\"store\":{\"Gems\":18,\"MM\":25,\"tut\":0}")) << d;
  EXPECT_TRUE(Has(d, "{\"path\":\"TextMaker/MilestoneText/Words\"")) << "the message floats up";
  EXPECT_TRUE(Has(d, "\"TextLabel\":{\"text\":\"Sticky start!\"}"));
  EXPECT_TRUE(Has(d, "\"colorTransitionCalls\":1,"));
  EXPECT_TRUE(Has(d, "\"clip\":\"mileStoneSound\""));
  // Two rewards in the catch: the milestone's 1 gem, then the flight's combo of 23 (the
  // combo's last number). Only 17 of the 24 gems caught in the flight have landed yet.
  EXPECT_TRUE(Has(d, "\"prevMultiplier\":23,"));
  EXPECT_TRUE(Has(d, "\"TotalGems\":17,")) << "rewards pay as their flights land, not at once";
  // Over the next seconds the slime takes 3 more gems as it settles on its row and the rewards'
  // 14 flights leave (1; ten of 2 and three of 1): 17 gem sounds. Every gem lands: the flight's
  // 24, those 3 and the rewards' 24.
  const std::string& later = dumps[1];
  size_t flights = 0;
  for (size_t at = later.find("gemCollecteSound"); at != std::string::npos; at = later.find("gemCollecteSound", at + 1))
    ++flights;
  EXPECT_EQ(flights, 17u);
  EXPECT_TRUE(Has(later, "\"TotalGems\":51,")) << later;
}

// The screenshot of a milestone is drawn from a script beside it: that script must reach one.
TEST(GameFlows, TheMilestoneScreenshotsScriptReachesTheFirstMilestone) {
  std::ifstream in(std::string(GLOOP_SOURCE_DIR) + "/docs/screenshots/milestone.sim");
  ASSERT_TRUE(in);
  std::stringstream script;
  script << in.rdbuf();
  std::string text = script.str();
  // Its shot is taken at its last frame: a dump there shows what the picture shows.
  const size_t run = text.rfind("run ");
  ASSERT_NE(run, std::string::npos);
  const std::string frame = text.substr(run + 4, text.find('\n', run) - run - 4);
  text.insert(run, "at " + frame + " dump\n");
  auto dumps = Play(text);
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_TRUE(Has(dumps[0], "\"colorTransitionCalls\":1,")) << "the background turns";
  EXPECT_TRUE(Has(dumps[0], "\"TextLabel\":{\"text\":\"Sticky start!\"}")) << "the message shows";
}

TEST(GameFlows, LeavingTheForegroundMidFlightKeepsTheRunsGems) {
  auto dumps = Play(std::string("store Gems=5\n") + kFirstThrow +
                    "at 300 background\nat 300 dump\nat 302 foreground\nat 302 dump\nrun 302\n");
  ASSERT_EQ(dumps.size(), 2u);
  // Seventeen gems have landed in this flight: 22 shown, and stored though the run goes on.
  EXPECT_TRUE(Has(dumps[0], "\"TotalGems\":22,")) << dumps[0];
  EXPECT_TRUE(Has(dumps[0], "\"store\":{\"Gems\":22,\"tut\":0}"));
  EXPECT_TRUE(Has(dumps[0], "{\"frame\":300,\"kind\":\"background\",\"by\":\"script\"}"));
  EXPECT_TRUE(Has(dumps[1], "{\"frame\":302,\"kind\":\"foreground\",\"by\":\"script\"}"));
  EXPECT_TRUE(Has(dumps[1], "\"store\":{\"Gems\":22,\"tut\":0}"));
}

}  // namespace
}  // namespace gloop
