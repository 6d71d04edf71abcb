// The end of a run, played from `gloop sim` scripts: every path from a death, with the offer
// answered and the video ready or not, closing finished, skipped or failed, ends in the reload
// with the gems and a beaten best score stored.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "SimRun.h"
#include "game/score/BackgroundControl.h"
#include "game/score/BackgroundRotation.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/World.h"
#include "platform/headless/HeadlessPlatform.h"
#include "sim/SimRunner.h"
#include "sim/SimScript.h"
#include "scenes/GameSceneData.h"
#include "scenes/Scenes.h"

namespace gloop {
namespace {

// A run that catches row 1, then misses in its second flight and falls. With seed 1 the death
// menu ends it at once (the reload comes in frame 436); with seed 6 it makes an offer.
std::string TwoThrows(int seed, const std::string& extra) {
  return "seed " + std::to_string(seed) + "\n" + extra +
         "scene 2\n"
         "at 31 down world 0 -4\nat 32 move world 0.05 -4.5\nat 33 move world 0.1 -5\n"
         "at 34 move world 0.15 -5.5\nat 35 move world 0.2 -6\nat 36 move world 0.25 -6.5\nat 37 up\n"
         "at 60 down world 0 -2\nat 61 up\n"
         "at 150 down world 0 -4\nat 151 move world 0.05 -4.5\nat 152 move world 0.1 -5\n"
         "at 153 move world 0.15 -5.5\nat 154 move world 0.2 -6\nat 155 move world 0.25 -6.5\nat 156 up\n"
         "at 169 down world 0 -2\nat 170 up\n";
}
constexpr int kPlainEnd = 1, kOffer = 6;

std::vector<std::string> Play(const std::string& text) { return PlaySimScript(text, RegisterGameScenes); }

TEST(DeathMenu, EveryPathEndsInTheReloadWithTheGemsAndABeatenBestStored) {
  struct Case {
    const char* name;
    int seed;
    std::string before;  // store and advert settings
    const char* answer;  // the control pressed at frame 450, or nullptr
    // What follows: the frame of the reload (a video closes at the start of the frame after the
    // answer, which is numbered with the answer's frame; 0: once the paid gems have flown in),
    // the log lines, whether a video was shown and paid.
    int reloadFrame;
    std::vector<const char*> log;
    bool shown, paid;
    int storedHS;  // -1: absent
  };
  const Case cases[] = {
      {"no offer: a first best is stored", kPlainEnd, "", nullptr, 436, {}, false, false, 1},
      {"no offer: an equal best stays", kPlainEnd, "store HS=1\n", nullptr, 436, {}, false, false, 1},
      {"no offer: a higher best stays", kPlainEnd, "store HS=5\n", nullptr, 436, {}, false, false, 5},
      {"declined, in the frame of the answer", kOffer, "", "AdNo", 450, {}, false, false, 1},
      {"closed with the corner mark", kOffer, "", "AdClose", 450, {}, false, false, 1},
      {"watched to the end: paid, and the best stored too",
       kOffer,
       "",
       "AdYes",
       0,
       {"Rewarded ad finished"},
       true,
       true,
       1},
      {"no video ready: the run still ends", kOffer, "ads notready\n", "AdYes", 450, {"no ad"}, false, false, 1},
      {"skipped: nothing paid, the run ends",
       kOffer,
       "ads result skipped\n",
       "AdYes",
       450,
       {"Rewarded ad finished"},
       true,
       false,
       1},
      {"failed: nothing paid, the run ends",
       kOffer,
       "ads result failed\n",
       "AdYes",
       450,
       {"Rewarded ad finished"},
       true,
       false,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string script = TwoThrows(c.seed, "store Gems=100\n" + c.before) + "at 449 dump\n";
    if (c.answer) script += "at 450 press " + std::string(c.answer) + "\n";
    script += "at 600 dump\nrun 600\n";
    auto dumps = Play(script);
    ASSERT_EQ(dumps.size(), 2u);
    const std::string &offer = dumps[0], &after = dumps[1];

    const bool offered = c.answer != nullptr;
    EXPECT_EQ(Has(offer, "\"path\":\"DeathMenu/WatchAdMenu\",\"active\":true"), offered);
    const int reward = Number(offer, "\"adReward\":");
    if (offered) {
      EXPECT_GE(reward, 15);
      EXPECT_LE(reward, 29);
    }
    // One reload (besides the first load, in the first dump), in the frame each path promises,
    // and a fresh run after it.
    const bool early = c.reloadFrame > 0 && c.reloadFrame < 449;
    const std::string& reloadDump = early ? offer : after;
    EXPECT_EQ(Count(offer, "\"kind\":\"scene\""), early ? 2 : 1);
    EXPECT_EQ(Count(after, "\"kind\":\"scene\""), early ? 0 : 1);
    if (c.reloadFrame > 0) {
      EXPECT_TRUE(Has(reloadDump, "{\"frame\":" + std::to_string(c.reloadFrame) + ",\"kind\":\"scene\",\"index\":2}"));
    }
    EXPECT_FALSE(Has(after, "\"path\":\"DeathMenu/WatchAdMenu\",\"active\":true"));
    EXPECT_TRUE(Has(after, "\"TotalScore\":0,"));

    EXPECT_EQ(Count(after, "\"kind\":\"log\""), static_cast<int>(c.log.size())) << after;
    for (const char* line : c.log) EXPECT_TRUE(Has(after, std::string("\"line\":\"") + line + "\"")) << line;
    EXPECT_EQ(Has(after, "\"call\":\"show\""), c.shown);

    EXPECT_EQ(Number(after, "\"Gems\":"), c.paid ? 100 + reward : 100);
    if (c.storedHS < 0)
      EXPECT_FALSE(Has(after, "\"HS\":"));
    else
      EXPECT_EQ(Number(after, "\"HS\":"), c.storedHS);
  }
}

// A run left before its death menu ends it keeps its best as the death menu would: the player
// may never come back to end it.
TEST(DeathMenu, ARunLeftForTheBackgroundOrTheShopKeepsItsBest) {
  struct Case {
    const char* name;
    std::string before, leave;
    int storedHS;
  };
  const Case cases[] = {
      {"left in flight after a catch", "", "at 100 background\n", 1},
      {"left with the offer up", "", "at 449 background\n", 1},
      {"a higher best stays", "store HS=5\n", "at 100 background\n", 5},
      {"the shop opened after a catch", "", "at 100 press Shop\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto dumps = Play(TwoThrows(kOffer, c.before) + c.leave + "at 449 dump\nrun 449\n");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(Number(dumps[0], "\"HS\":"), c.storedHS) << dumps[0];
  }
}

// The video's gems are stored when it finishes; a player who opens the shop while they still
// fly in takes them all there.
TEST(DeathMenu, TheShopOpenedWhileTheVideosGemsFlyKeepsThemAll) {
  auto dumps = Play(TwoThrows(kOffer, "store Gems=100\n") +
                    "at 449 dump\nat 450 press AdYes\nat 470 press Shop\nat 480 dump\nrun 480\n");
  ASSERT_EQ(dumps.size(), 2u);
  const int reward = Number(dumps[0], "\"adReward\":");
  ASSERT_GE(reward, 15);
  EXPECT_TRUE(Has(dumps[1], "\"scene\":3,")) << "in the shop";
  EXPECT_EQ(Number(dumps[1], "\"Gems\":"), 100 + reward) << dumps[1];
}

TEST(DeathMenu, ARunThatScoresNothingStoresNoBest) {
  // Missed in the first flight: score 0, and no offer with seed 1.
  auto dumps = Play(std::string("seed 1\nscene 2\n") + kMissInTheFirstFlight + "at 400 dump\nrun 400\n");
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_TRUE(Has(dumps[0], "\"kind\":\"scene\",\"index\":2}")) << "the run ended";
  // Only the gems and the run's own score, for the next title to show.
  EXPECT_TRUE(Has(dumps[0], "\"store\":{\"Gems\":0,\"Last\":0}")) << dumps[0];
}

// The background on its own: borders, a camera and the bars' material.
struct Background {
  Background() : world(platform) {
    world.BeginBuild();
    auto& left = world.Create("LeftBorder").Add<SpriteRenderer>();
    auto& right = world.Create("RightBorder").Add<SpriteRenderer>();
    auto& cam = world.Create("Camera").Add<Camera>();
    control = &world.Create("Background").Add<BackgroundControl>();
    control->LeftBorder = &left;
    control->RightBorder = &right;
    control->mainCam = &cam;
    control->barMaterial = MakeMaterial("bars", {1, 1, 1, 1});
    control->defaultColor = {0.1f, 0.2f, 0.3f, 1};
    world.EndBuild();
  }
  /// Runs frames until `steps` more fixed steps have run (the frame is 1/50 s: one each).
  void Steps(int steps) {
    for (int i = 0; i < steps; ++i) world.Frame();
  }
  Color shown() const { return control->LeftBorder->color; }
  HeadlessPlatform platform{1.0f / 50.0f};
  World world;
  BackgroundControl* control = nullptr;
};

TEST(BackgroundColour, StartsInTheDefaultWithTheBarsAtSevenTimesIt) {
  Background b;
  b.Steps(1);
  const Color d{0.1f, 0.2f, 0.3f, 1};
  EXPECT_EQ(b.shown(), d);
  EXPECT_EQ(b.control->RightBorder->color, d);
  EXPECT_EQ(b.control->mainCam->clearColor, d);
  // Seven times, alpha included: a component above 1/7 glows on the bars.
  const Color bars = b.control->barMaterial->color;
  EXPECT_FLOAT_EQ(bars.r, 0.7f);
  EXPECT_FLOAT_EQ(bars.b, 2.1f);
  EXPECT_FLOAT_EQ(bars.a, 7.0f);
}

TEST(BackgroundColour, ATurnTakesFiftyTwoFixedStepsAndOvershootsAtTheFiftyFirst) {
  const Color from{0.1f, 0.2f, 0.3f, 1}, to{0.6f, 0.2f, 0.0f, 1};
  Background b;
  b.Steps(1);
  b.control->StartColorTransition(to);
  b.Steps(50);
  EXPECT_TRUE(b.control->transitionRunning());
  EXPECT_LT(b.shown().r, to.r) << "just short of the new colour after 50 steps";
  b.Steps(1);
  EXPECT_GT(b.shown().r, to.r) << "the 51st blends past it";
  EXPECT_LT(b.shown().b, 0.0f);
  EXPECT_TRUE(b.control->transitionRunning());
  b.Steps(1);
  EXPECT_FALSE(b.control->transitionRunning());
  EXPECT_EQ(b.shown(), to);
  EXPECT_EQ(b.control->mainCam->clearColor, to);
  // A second turn halfway through a third starts from the colour reached so far.
  b.control->StartColorTransition(from);
  b.Steps(25);
  const Color mid = b.shown();
  b.control->StartColorTransition(to);
  b.Steps(1);
  EXPECT_NEAR(b.shown().r, mid.r * 0.98f + to.r * 0.02f, 1e-6f);
}

TEST(BackgroundColour, ATurnToTheSameColourStillRunsItsSteps) {
  Background b;
  b.Steps(1);
  b.control->StartColorTransition(b.control->defaultColor);
  b.Steps(51);
  EXPECT_TRUE(b.control->transitionRunning());
  EXPECT_FLOAT_EQ(b.shown().g, 0.2f);
  b.Steps(1);
  EXPECT_FALSE(b.control->transitionRunning());
}

TEST(BackgroundColour, AMilestoneTurnsTheGameSceneToItsColour) {
  // The first throw of seed 2 flies through a ring; its catch credits row 51, past the first
  // milestone.
  auto dumps = Play(
      "seed 2\nstore tut=0\nscene 2\n"
      "at 31 down world 0 -4\nat 32 move world 0.0416667 -4.33333\nat 33 move world 0.0833333 -4.66667\n"
      "at 34 move world 0.125 -5\nat 35 move world 0.166667 -5.33333\nat 36 move world 0.208333 -5.66667\n"
      "at 37 move world 0.25 -6\nat 38 move world 0.291667 -6.33333\nat 39 move world 0.333333 -6.66667\n"
      "at 40 move world 0.375 -7\nat 41 move world 0.416667 -7.33333\nat 42 move world 0.458333 -7.66667\n"
      "at 43 move world 0.5 -8\nat 44 up\n"
      "at 300 down world 0 -2\nat 301 up\nat 304 dump\nat 364 dump\nrun 364\n");
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_TRUE(Has(dumps[0], "\"needTransition\":true"));
  EXPECT_TRUE(Has(dumps[0], "\"nextColor\":[0.05,0.16,0.17,1]")) << "the first milestone's colour";
  EXPECT_TRUE(Has(dumps[1], "\"needTransition\":false")) << "done within 52 steps, about a second";
}

TEST(BackgroundRotation, TurnsAboutTheVerticalAxisAndWrapsOnlyAbove360) {
  HeadlessPlatform platform;
  World world(platform);
  auto& o = world.Create("Background");
  auto& r = o.Add<BackgroundRotation>();
  const struct { float start, add, end; } cases[] = {{355, 10, 5}, {5, -10, -5}, {350, 10, 360}, {0, 370, 10}};
  for (const auto& c : cases) {
    o.localEulerAngles = {12, c.start, 3};
    r.AddRotation(c.add);
    EXPECT_FLOAT_EQ(o.localEulerAngles.y, c.end) << c.start << " + " << c.add;
    EXPECT_FLOAT_EQ(o.localEulerAngles.x, 12);
    EXPECT_FLOAT_EQ(o.localEulerAngles.z, 3);
  }
}

}  // namespace
}  // namespace gloop
