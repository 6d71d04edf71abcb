// The gem wallet: the shown count and the stored count kept apart, what leaving the foreground
// stores, and the game scene's stored keys holding any value a player could write.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "FloatingTexts.h"
#include "frontend/PauseMenu.h"
#include "game/rewards/EffectTrigger.h"
#include "game/rewards/GemCounter.h"
#include "game/score/MilestoneText.h"
#include "game/score/ScoreTracker.h"
#include "game/score/TextMaker.h"
#include "platform/GameObject.h"
#include "platform/SaturatingMath.h"
#include "platform/Store.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "platform/headless/HeadlessPlatform.h"
#include "scenes/Scenes.h"
#include "services/Vibration.h"

namespace gloop {
namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// A wallet with its label, woken on a store that holds `stored` gems (or none).
struct Wallet {
  explicit Wallet(int32_t stored = -1, bool gameScene = true) : world(platform) {
    if (stored >= 0) platform.store().SetInt("Gems", stored);
    world.BeginBuild();
    auto& o = world.Create("Gems");
    label = &world.Create("GemLabel", &o).Add<UiLabel>();
    wallet = &o.Add<GemCounter>();
    wallet->gemText = label;
    wallet->saveOnLeaveForeground = gameScene;
    world.EndBuild();
    world.Frame();
  }
  int32_t Stored() { return platform.store().GetInt("Gems", -1); }

  HeadlessPlatform platform;
  World world;
  UiLabel* label = nullptr;
  GemCounter* wallet = nullptr;
};

TEST(GemWallet, FlowsKeepTheShownAndTheStoredCountApart) {
  {
    SCOPED_TRACE("gems of a run reach the store only when saved");
    Wallet w;
    EXPECT_EQ(w.label->text, "0");
    EXPECT_EQ(GemCounter::GetGems(), 0);
    for (int i = 0; i < 3; ++i) w.wallet->Increment();
    EXPECT_EQ(w.label->text, "3");
    EXPECT_EQ(w.Stored(), -1) << "landing gems write nothing";
    GemCounter::SaveGems();
    EXPECT_EQ(w.Stored(), 3);
  }
  {
    SCOPED_TRACE("a video's reward is stored at once; the label counts up as its gems land");
    Wallet w(12);
    GemCounter::IncreaseGems(5);
    EXPECT_EQ(w.Stored(), 17);
    EXPECT_EQ(w.label->text, "12");
    GemCounter::SaveGems();
    EXPECT_EQ(w.Stored(), 17) << "saving before its gems land keeps the reward";
    for (int i = 0; i < 5; ++i) w.wallet->Land(1);
    EXPECT_EQ(w.label->text, "17");
    GemCounter::SaveGems();
    EXPECT_EQ(w.Stored(), 17) << "once every gem has landed, saving stores the same";
  }
  {
    SCOPED_TRACE("a purchase confirmed twice pays once");
    Wallet w(100, false);
    GemCounter::DecreaseGems(30);
    GemCounter::DecreaseGems(30);
    EXPECT_EQ(w.Stored(), 70);
    for (int i = 0; i < 30; ++i) w.wallet->Decrement();
    EXPECT_EQ(w.label->text, "70");
    EXPECT_EQ(w.Stored(), 70);
  }
  {
    SCOPED_TRACE("a negative count shows its sign");
    Wallet w(0);
    w.wallet->Decrement();
    EXPECT_EQ(w.label->text, "-1");
  }
}

// Whatever lands and whatever is still flying, a save in the game scene stores all the player
// owns: the caught gems shown, and every stored reward whether or not its gems have landed.
TEST(GemWallet, SavingInTheGameSceneNeverStoresLessThanThePlayerOwns) {
  struct Case {
    const char* name;
    bool gameScene;
    int32_t stored, caught, reward, rewardLanded, caughtAfter, price;
    int32_t storedAfter;
  };
  const Case cases[] = {
      {"a run's gems are stored", true, 10, 4, 0, 0, 0, 0, 14},
      {"a reward stored before its gems landed stays", true, 10, 0, 20, 2, 0, 0, 30},
      {"gems caught while a reward flies in are added to it", true, 10, 3, 10, 4, 5, 0, 28},
      {"the shop stores nothing: its purchase is paid below the label", false, 100, 0, 0, 0, 0, 30, 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Wallet w(c.stored, c.gameScene);
    for (int i = 0; i < c.caught; ++i) w.wallet->Increment();
    GemCounter::IncreaseGems(c.reward);
    w.wallet->Land(c.rewardLanded);
    for (int i = 0; i < c.caughtAfter; ++i) w.wallet->Increment();
    if (c.price) GemCounter::DecreaseGems(c.price);
    w.world.NotifyForeground(true);
    EXPECT_EQ(w.Stored(), c.storedAfter);
    if (!c.gameScene) continue;
    GemCounter::SaveGems();
    EXPECT_EQ(w.Stored(), c.storedAfter) << "the end of a run and the shop button store the same";
  }
}

TEST(GemWallet, CountsStopAtTheLimits) {
  Wallet top(kMax);
  top.wallet->Increment();
  EXPECT_EQ(top.wallet->TotalGems, kMax);
  GemCounter::IncreaseGems(5);
  EXPECT_EQ(top.Stored(), kMax);
  GemCounter::DecreaseGems(kMin);
  EXPECT_EQ(top.Stored(), kMax);

  Wallet bottom(0);
  bottom.wallet->TotalGems = kMin;
  bottom.wallet->Decrement();
  EXPECT_EQ(bottom.wallet->TotalGems, kMin);
  GemCounter::DecreaseGems(1);
  EXPECT_EQ(bottom.Stored(), kMin);
  GemCounter::IncreaseGems(kMin);
  EXPECT_EQ(bottom.Stored(), kMin);
}

// A player can edit the store file: every key the game scene reads may hold any 32-bit value.
TEST(StoredValues, AnyValueOfEveryKeyTheGameSceneReadsIsDefined) {
  const int32_t values[] = {kMin, -1, 0, 1, kMax};
  for (int32_t v : values) {
    SCOPED_TRACE("stored value " + std::to_string(v));
    HeadlessPlatform platform;
    for (const char* key : {"Gems", "HS", "MM", "Egg", "soundOn", "vibrationOn", "tut"})
      platform.store().SetInt(key, v);
    World world(platform, 3);
    RegisterGameScenes(world.scenes());
    ASSERT_TRUE(world.LoadSceneNow(kGameScene));
    world.Frame();

    // The settings and the tutorial count as on only at exactly 1.
    const PauseMenu& menu = *world.Find("PauseMenu")->Get<PauseMenu>();
    EXPECT_EQ(menu.soundOn, v == 1);
    EXPECT_EQ(platform.listenerVolume(), v == 1 ? 2.0f : 0.0f);
    EXPECT_EQ(menu.audioImage->picture.name, v == 1 ? "soundOn" : "soundOff");
    EXPECT_EQ(menu.vibrationOn, v == 1);
    EXPECT_EQ(Vibration::vibrateEnabled, v == 1);
    EXPECT_EQ(world.Find("Tutorial") != nullptr, v == 1);
    Vibration::setEnable(true);

    GemCounter& wallet = *GemCounter::instance;
    EXPECT_EQ(wallet.TotalGems, v);
    EXPECT_EQ(wallet.gemText->text, std::to_string(v));
    const UiLabel& best = *world.Find("HighScore")->Get<UiLabel>();
    EXPECT_EQ(best.text, v >= 1 ? "High Score: " + std::to_string(v) : "");

    ScoreTracker& score = *ScoreTracker::instance;
    EffectTrigger& fx = *EffectTrigger::instance;
    TextMaker& texts = *TextMaker::instance;
    score.Set(10);  // the first milestone
    EXPECT_EQ(ScoreTracker::newHighScore, v < 10);
    EXPECT_EQ(testing::LiveTexts<MilestoneText>(texts).size(), v <= 10 ? 1u : 0u)
        << "the message shows while MM is at or below it";
    score.DownMessage();
    EXPECT_EQ(fx.rewardCalls, (v <= 10 ? 1 : 0) + (v == 1 ? 2 : 0)) << "only Egg = 1 pays the hidden reward";
    EXPECT_EQ(platform.store().GetInt("Egg"), v == 1 ? 0 : v);

    // Gems landing and the two store-side operations stay inside the range. The milestone's
    // gem and the hidden reward's 50 are stored already (their flights have not landed).
    const int32_t shown = wallet.TotalGems;
    const int32_t owned = platform.store().GetInt("Gems");
    EXPECT_EQ(owned, std::max(v, SaturatingAdd(v, (v <= 10 ? 1 : 0) + (v == 1 ? 50 : 0))));
    GemCounter::IncreaseGems(25);
    EXPECT_EQ(platform.store().GetInt("Gems"), SaturatingAdd(owned, 25));
    GemCounter::DecreaseGems(25);
    EXPECT_EQ(platform.store().GetInt("Gems"), shown < kMin + 25 ? kMin : shown - 25);
    world.NotifyForeground(true);
    EXPECT_GE(platform.store().GetInt("Gems"), wallet.TotalGems);
  }
}

}  // namespace
}  // namespace gloop
