// The bot on the real scenes: its runs do not depend on how many jobs play them, a careful
// player beats a random one, and it gets through the tutorial and the death menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/bot/BotJobs.h"
#include "app/bot/BotReport.h"
#include "app/bot/CarefulPolicy.h"
#include "app/bot/HumanPolicy.h"
#include "game/rewards/DeathMenu.h"
#include "GameFixture.h"

namespace gloop::bot {
namespace {

std::string Csv(std::vector<RunResult> runs) {
  // Memory is the one column that belongs to the process rather than to the run.
  for (RunResult& r : runs) r.peakRssKib = 0;
  std::ostringstream out;
  WriteCsv(out, runs);
  return out.str();
}

double MeanScore(const std::vector<RunResult>& runs) {
  double sum = 0;
  for (const RunResult& r : runs) sum += r.score;
  return runs.empty() ? 0 : sum / static_cast<double>(runs.size());
}

TEST(Bot, TheSameSeedGivesTheSameRunsForAnyNumberOfJobs) {
  for (PolicyKind policy : {PolicyKind::careful, PolicyKind::random, PolicyKind::human}) {
    SCOPED_TRACE(PolicyName(policy));
    BotOptions options;
    options.runs = 5;
    options.seed = 11;
    options.policy = policy;
    options.secondsLimit = 20;
    const std::vector<RunResult> alone = RunBot(options);
    options.jobs = 3;
    const std::vector<RunResult> side = RunBot(options);
    EXPECT_EQ(Table(alone, policy, 11), Table(side, policy, 11));
    EXPECT_EQ(Csv(alone), Csv(side));
    // Runs of their own seeds, not one run five times.
    EXPECT_NE(alone[1].seed, alone[2].seed);
  }
}

TEST(Bot, ACarefulPlayerScoresFarMoreThanARandomOne) {
  BotOptions options;
  options.runs = 12;
  options.seed = 5;
  options.secondsLimit = 30;
  const std::vector<RunResult> careful = RunBot(options);
  options.policy = PolicyKind::random;
  const std::vector<RunResult> random = RunBot(options);
  EXPECT_GE(MeanScore(careful), 5 * MeanScore(random) + 10)
      << "careful " << MeanScore(careful) << ", random " << MeanScore(random);
}

TEST(Bot, ANewPlayerFinishesTheTutorial) {
  RunSetup setup;
  setup.seed = 3;
  setup.firstLaunch = true;
  setup.secondsLimit = 60;
  const RunResult r = PlayRun(setup);
  EXPECT_EQ(r.tutorialDone, 1);
  EXPECT_GE(r.gems, 10) << "the tutorial's reward";
  EXPECT_GT(r.jumps, 1) << "play goes on after the tutorial's catch";
}

TEST(Bot, EveryRunEndsThroughTheDeathMenuWithItsOfferAnswered) {
  BotOptions options;
  options.runs = 16;
  options.seed = 4;  // four offers among them: two taken, two declined
  options.policy = PolicyKind::random;
  const std::vector<RunResult> runs = RunBot(options);
  int taken = 0, declined = 0;
  for (const RunResult& r : runs) {
    SCOPED_TRACE("run " + std::to_string(r.run));
    EXPECT_EQ(r.cut, 0) << "the death menu loaded the next run";
    EXPECT_NE(r.death, Death::none);
    if (r.offer == Offer::taken) {
      ++taken;
      EXPECT_GE(r.gems, DeathMenu::minReward) << "the watched video pays";
    }
    declined += r.offer == Offer::declined;
  }
  EXPECT_GE(taken, 1);
  EXPECT_GE(declined, 1);
}

TEST(Bot, EyesThatKeepWhatTheyFoundSeeWhatAFreshLookSees) {
  // A new player's game: the tutorial comes and goes, pellets and effects are spawned and
  // freed, and halfway the scene is loaded anew under the eyes.
  testing::GameFixture game(3, 1.0f / 60.0f, /*firstRun=*/true);
  Eyes kept;
  CarefulPolicy careful;
  int hintFrames = 0, jumps = 0;
  bool wasFlying = false;
  for (int frame = 0; frame < 60 * 80; ++frame) {
    if (frame == 60 * 50) {
      ASSERT_TRUE(game.world.LoadSceneNow(kGameScene));
    }
    const Sight s = kept.Look(game.world);
    Eyes fresh;
    ASSERT_TRUE(s == fresh.Look(game.world)) << "frame " << frame;
    hintFrames += s.dragHint || s.tapHint;
    jumps += s.flying && !wasFlying;
    wasFlying = s.flying;
    const Finger f = careful.Play(s);
    if (f.down)
      game.platform.TouchDown(ToScreen(game.world, f.at));
    else
      game.platform.TouchUp();
    game.world.Frame();
  }
  EXPECT_GT(hintFrames, 0) << "the tutorial was seen";
  EXPECT_GE(jumps, 10) << "the careful player played on";
}

std::vector<RunResult> Humans(const std::string& skill, const std::string& traits, int runs, float seconds) {
  BotOptions options;
  options.runs = runs;
  options.seed = 9;
  options.jobs = 4;
  options.policy = PolicyKind::human;
  options.secondsLimit = seconds;
  std::string error;
  EXPECT_TRUE(ParseSkill(skill, options.human));
  EXPECT_TRUE(ParseTraits(traits, options.human, error)) << error;
  return RunBot(options);
}

float MedianSeconds(std::vector<RunResult> runs) {
  std::sort(runs.begin(), runs.end(), [](const RunResult& a, const RunResult& b) { return a.seconds < b.seconds; });
  return runs[runs.size() / 2].seconds;
}

TEST(Bot, ASkilledHumanOutlastsANoviceAndBothFallShortOfTheCarefulPlayer) {
  const float novice = MedianSeconds(Humans("novice", "", 24, 300));
  const std::vector<RunResult> skilled = Humans("skilled", "", 24, 300);
  EXPECT_GT(MedianSeconds(skilled), 2 * novice) << "novice " << novice << " s, skilled " << MedianSeconds(skilled) << " s";
  // The careful player lives every run out; a skilled human's hands still fail it in many.
  int died = 0;
  for (const RunResult& r : skilled) died += r.death != Death::none;
  EXPECT_GE(died, 8);
}

TEST(Bot, AHumansDeathsAreToldApartByCause) {
  const struct {
    const char* traits;
    std::vector<Death> causes;
  } cases[] = {
      // Every pull let go at 40-85 % of what was meant: too weak to reach the next row, it
      // springs back to hang instead of throwing the slime to its death.
      {"hesitate=1", {Death::none}},
      // Perfect hands live on.
      {"tap=0,late=0,hesitate=0,pull=0,aim=0,react=0.3-0.3", {Death::none}},
      // Perfect pulls, taps scattered by a third of a second and all late: a tap at the wrong
      // moment, or, for a slime so big that some row is always level with it, over an opening;
      // or one so late that the slime has fallen from the screen first.
      {"tap=0.3,late=1,hesitate=0,pull=0,aim=0", {Death::miss, Death::opening, Death::fall}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.traits);
    int counted[6] = {};
    for (const RunResult& r : Humans("practiced", c.traits, 8, 120)) ++counted[static_cast<int>(r.death)];
    int expected = 0;
    for (Death d : c.causes) expected += counted[static_cast<int>(d)];
    EXPECT_GE(expected, 6) << "weak " << counted[5] << ", mistimed " << counted[1] << ", opening " << counted[4]
                           << ", shrink " << counted[2] << ", fall " << counted[3] << ", none " << counted[0];
  }
}

TEST(Bot, AHumanAimsItsTapAtTheMiddleOfTheMomentItCatches) {
  // The slime rises from the row line toward a solid row 4 above; the moment found holds the
  // slime level with that row from its start to its end, and not a frame before it.
  Sight s;
  s.dt = 1.0f / 60.0f;
  s.size = 1;
  s.slime = {0, -4};
  s.rows = {{-4, false, true}, {0, false, true}};
  for (float vy : {9.0f, 10.0f, 12.0f}) {
    SCOPED_TRACE(vy);
    const HumanPolicy::Moment m = HumanPolicy::CatchMoment(s, {0, vy}, true);
    ASSERT_TRUE(m.found);
    auto levelAt = [&](float t) {
      CarefulPolicy::Flight f{s.slime, {0, vy}, s.size};
      for (int i = 0; i < static_cast<int>(std::lround(t / s.dt)); ++i) CarefulPolicy::Advance(f, s.dt);
      return std::abs(f.at.y - 0) <= 0.5f * f.size + 0.15f;
    };
    EXPECT_GT(m.start, 0);
    EXPECT_TRUE(levelAt(m.start));
    EXPECT_FALSE(levelAt(m.start - s.dt));
    EXPECT_TRUE(levelAt(m.middle));
    EXPECT_GT(m.middle, m.start);
  }
  // Over the next row's opening there is nothing to catch up there: the slime's own row, as it
  // falls back, is the moment.
  s.rows[1] = {0, false, false, -1, 1};
  const HumanPolicy::Moment back = HumanPolicy::CatchMoment(s, {0, 9}, true);
  ASSERT_TRUE(back.found);
  CarefulPolicy::Flight f{s.slime, {0, 9}, s.size};
  for (int i = 0; i < static_cast<int>(std::lround(back.middle / s.dt)); ++i) CarefulPolicy::Advance(f, s.dt);
  EXPECT_NEAR(f.at.y, -4, 0.65f) << "level with its own row again";
  EXPECT_LT(f.v.y, 0) << "on the way down";
}

TEST(Bot, HumanTraitsReadFromPairs) {
  HumanTraits t;
  std::string error;
  ASSERT_TRUE(ParseSkill("novice", t));
  EXPECT_FLOAT_EQ(t.tap, 0.09f);
  ASSERT_TRUE(ParseTraits("react=0.1-0.2,tap=0.05,late=0", t, error)) << error;
  EXPECT_FLOAT_EQ(t.reactMin, 0.1f);
  EXPECT_FLOAT_EQ(t.reactMax, 0.2f);
  EXPECT_FLOAT_EQ(t.tap, 0.05f);
  EXPECT_FLOAT_EQ(t.late, 0);
  EXPECT_FLOAT_EQ(t.pull, 0.15f) << "what the pairs leave out stays the skill's";
  for (const char* bad : {"tap", "tap=", "tap=x", "tap=-1", "react=0.5-0.2", "react=0.3", "speed=2", "late=2"}) {
    EXPECT_FALSE(ParseTraits(bad, t, error)) << bad;
    EXPECT_FALSE(error.empty());
  }
  EXPECT_FALSE(ParseSkill("expert", t));
}

TEST(Bot, MilestonesCountTheScenesListThenOneEveryStep) {
  const struct {
    int32_t score, milestones;
  } cases[] = {{0, 0}, {9, 0}, {10, 1}, {24, 1}, {25, 2}, {600, 8}, {699, 8}, {700, 9}, {905, 11}};
  for (const auto& c : cases) EXPECT_EQ(MilestonesReached(c.score), c.milestones) << "score " << c.score;
}

}  // namespace
}  // namespace gloop::bot
