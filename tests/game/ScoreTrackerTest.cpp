// The score tracker's milestones: what each catch fires, what the store remembers, and the
// hidden reward below the start row.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "FloatingTexts.h"
#include "game/rewards/EffectTrigger.h"
#include "game/score/BackgroundControl.h"
#include "game/score/MilestoneScript.h"
#include "game/score/MilestoneText.h"
#include "game/score/ScoreTracker.h"
#include "game/score/TextMaker.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Store.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "platform/headless/HeadlessPlatform.h"
#include "scenes/GameSceneTexts.h"
#include "services/AudioController.h"

namespace gloop {
namespace {

constexpr Color kColors[] = {{0.1f, 0, 0, 1}, {0, 0.1f, 0, 1}, {0, 0, 0.1f, 1}};

// A tracker with three milestones (10, 25, 50) and the stand-ins it calls, started on a store
// holding `stored`.
struct Tracker {
  explicit Tracker(const std::map<std::string, int32_t>& stored = {}, std::vector<int32_t> milestones = {10, 25, 50})
      : world(platform) {
    // The store is filled before the world is built, so that the tracker finds these values when
    // it starts.
    for (const auto& [k, v] : stored) platform.store().SetInt(k, v);
    world.BeginBuild();
    score = &world.Create("ScoreTracker").Add<ScoreTracker>();
    score->MileStones = std::move(milestones);
    score->MileStoneColors.assign(std::begin(kColors), std::end(kColors));
    score->milestoneMessages = {"first", "second", "third"};
    texts = &BuildTextMaker(world);
    effects = &world.Create("Effects").Add<EffectTrigger>();
    background = &world.Create("Background").Add<BackgroundControl>();
    score->background = background;
    auto& audio = world.Create("Audio");
    audio.Add<AudioController>().mileStoneSource = &world.Create("mileStoneSource", &audio).Add<AudioPlayer>();
    world.EndBuild();
    world.Frame();
  }
  // Counts the texts still alive. The tests step no frame after the catches, so no text has had
  // time to go and the count equals the messages made.
  int Messages() const { return static_cast<int>(testing::LiveTexts<MilestoneText>(*texts).size()); }
  std::string LastMessage() const { return testing::NewestWords<MilestoneText>(*texts); }
  int Sounds(const std::string& clip) const {
    int n = 0;
    for (const auto& e : platform.EventsOf("sound")) n += e.clip == clip;
    return n;
  }

  HeadlessPlatform platform;
  World world;
  ScoreTracker* score = nullptr;
  TextMaker* texts = nullptr;
  EffectTrigger* effects = nullptr;
  BackgroundControl* background = nullptr;
};

TEST(ScoreTracker, MilestoneConsequences) {
  struct Case {
    const char* name;
    std::map<std::string, int32_t> stored;
    std::vector<int32_t> catches;
    // What the whole sequence of catches fires.
    int confetti, messages;
    const char* lastMessage;
    int rewards, rewardedGems;
    int withMessage, withoutMessage;  // cues 4 and 6
    int32_t storedMM;                 // -1: absent
    int32_t nextMileStone;
  };
  // A milestone at or above the stored MM brings the message and gems; one below it brings only
  // colour and confetti. Gems are 1 for the first, 2 for the second and 2 again for the last, so
  // {30, 31} pays 1 + 2 = 3. With MM at 50, the catch of 50 pays 2 and 150 pays 2 more, while 249
  // falls short of the next threshold, 250.
  const Case cases[] = {
      {"first ever milestone: message, 1 gem, MM moves on", {}, {10}, 1, 1, "first", 1, 1, 1, 0, 25, 25},
      {"a later run: colour and confetti only", {{"MM", 25}}, {10}, 1, 0, "", 0, 0, 0, 1, 25, 25},
      {"below the milestone: nothing", {}, {9}, 0, 0, "", 0, 0, 0, 0, -1, 10},
      {"one catch past two thresholds fires the first", {}, {30}, 1, 1, "first", 1, 1, 1, 0, 25, 25},
      {"the second fires at the next catch", {}, {30, 31}, 2, 2, "second", 2, 3, 2, 0, 50, 50},
      {"the last pays its index, like the one before", {{"MM", 50}}, {10, 25, 50}, 3, 1, "third", 1, 2, 1, 2, 50, 150},
      {"past the last: every 100, message and gems again",
       {{"MM", 50}},
       {10, 25, 50, 150, 249},
       4,
       2,
       "third",
       2,
       4,
       2,
       2,
       50,
       250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tracker t(c.stored);
    // Set takes the running total, not the points gained, and fires at most one milestone a call,
    // which is why 30 needs a following 31 to fire the 25.
    for (int32_t n : c.catches) t.score->Set(n);
    EXPECT_EQ(t.score->TotalScore, c.catches.back());
    EXPECT_EQ(t.effects->confettiCalls, c.confetti);
    EXPECT_EQ(t.background->colorTransitionCalls, c.confetti);
    EXPECT_EQ(t.Messages(), c.messages);
    EXPECT_EQ(t.LastMessage(), c.lastMessage);
    EXPECT_EQ(t.effects->rewardCalls, c.rewards);
    EXPECT_EQ(t.effects->rewardedGems, c.rewardedGems);
    EXPECT_EQ(t.Sounds("mileStoneSound"), c.withMessage);
    EXPECT_EQ(t.Sounds("congratsSound"), c.withoutMessage);
    // The default of -1 tells a key that was never written from a stored threshold.
    EXPECT_EQ(t.platform.store().GetInt("MM", -1), c.storedMM);
    EXPECT_EQ(t.score->nextMileStoneValue(), c.nextMileStone);
  }
  // The colour is the milestone's own; the confetti's is ten times it, alpha included.
  Tracker t;
  t.score->Set(10);
  // A second milestone shows that the colour moves on: {0, 0.1, 0, 1} gives confetti of {0, 1, 0,
  // 10}.
  t.score->Set(25);
  EXPECT_EQ(t.background->targetColor(), kColors[1]);
  EXPECT_EQ(t.effects->lastConfettiColor, (Color{0, 1, 0, 10}));
}

TEST(ScoreTracker, NewBestIsAgainstTheScoreStoredAtTheStart) {
  Tracker fresh;
  fresh.score->Set(1);
  EXPECT_TRUE(ScoreTracker::newHighScoreCheck()) << "with no best stored, any score beats it";
  // The flag is static and shared by all trackers, so it is cleared before the next one is made.
  fresh.score->resetHighScoreCheck();
  EXPECT_FALSE(ScoreTracker::newHighScore);

  Tracker t({{"HS", 5}});
  t.score->Set(5);
  EXPECT_FALSE(ScoreTracker::newHighScore) << "equal is not better";
  t.score->Set(6);
  EXPECT_TRUE(ScoreTracker::newHighScore);
  EXPECT_EQ(ScoreTracker::highscore, 5) << "the run compares against the start's best";
}

TEST(ScoreTracker, BelowTheStartRowTheHiddenRewardPaysOnce) {
  Tracker t;
  // Set directly, so no milestone code runs and the effects and messages counted below come from
  // DownMessage alone.
  t.score->TotalScore = 4;
  t.score->DownMessage();
  EXPECT_EQ(t.LastMessage(), "What are you doing here?");
  EXPECT_EQ(t.effects->rewardCalls, 2);
  EXPECT_EQ(t.effects->lastReward, 25);
  // The key's presence marks the reward as paid, not its value: the stored number is 0, and -1
  // here would mean absent.
  EXPECT_EQ(t.platform.store().GetInt("Egg", -1), 0);
  EXPECT_EQ(t.score->TotalScore, 4) << "the score does not change";
  t.score->DownMessage();
  EXPECT_EQ(t.Messages(), 2);
  EXPECT_EQ(t.effects->rewardCalls, 2) << "paid once per installation";
  EXPECT_EQ(t.Sounds("mileStoneSound"), 2);

  // A store that already holds the key stands for a later run: the message still shows, but
  // nothing is paid.
  Tracker later({{"Egg", 0}});
  later.score->DownMessage();
  EXPECT_EQ(later.Messages(), 1);
  EXPECT_EQ(later.effects->rewardCalls, 0);
}

// Past the last milestone the threshold climbs by 100 a milestone; near the top of the 32-bit
// range it stops at the limit instead of wrapping to a negative number that every catch beats.
TEST(ScoreTracker, TheMilestoneStepStopsAtTheLimit) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  // One milestone, 50 short of the limit: adding 100 would overflow, so the next threshold is held
  // at kMax.
  Tracker t({}, {kMax - 50});
  t.score->Set(kMax - 50);
  EXPECT_EQ(t.score->nextMileStoneValue(), kMax);
  t.score->Set(kMax - 1);
  EXPECT_EQ(t.effects->confettiCalls, 1) << "below the held threshold nothing fires";
  // Reaching the limit still fires, but the threshold has nowhere higher to go and stays.
  t.score->Set(kMax);
  EXPECT_EQ(t.effects->confettiCalls, 2);
  EXPECT_EQ(t.score->nextMileStoneValue(), kMax);
}

TEST(MilestoneScript, FillsBothLinesFromTheScene) {
  HeadlessPlatform platform;
  World world(platform);
  world.BeginBuild();
  auto& popup = world.Create("Popup");
  auto& top = world.Create("Top", &popup).Add<UiLabel>();
  auto& bottom = world.Create("Bottom", &popup).Add<UiLabel>();
  // The labels come first because the script is given pointers to them. Their texts are checked
  // only after the world's first frame, by which time the script has written them.
  popup.Add<MilestoneScript>(50, "Half a hundred!", &top, &bottom);
  world.EndBuild();
  world.Frame();
  EXPECT_EQ(top.text, "Score Achieved: 50!");
  EXPECT_EQ(bottom.text, "Half a hundred!");
}

}  // namespace
}  // namespace gloop
