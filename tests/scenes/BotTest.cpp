// The bot on the real scenes: its runs do not depend on how many jobs play them, a careful
// player beats a random one, and it gets through the tutorial and the death menu.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/bot/BotJobs.h"
#include "app/bot/BotReport.h"
#include "app/bot/CarefulPolicy.h"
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
  for (PolicyKind policy : {PolicyKind::careful, PolicyKind::random}) {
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

TEST(Bot, MilestonesCountTheScenesListThenOneEveryStep) {
  const struct {
    int32_t score, milestones;
  } cases[] = {{0, 0}, {9, 0}, {10, 1}, {24, 1}, {25, 2}, {600, 8}, {699, 8}, {700, 9}, {905, 11}};
  for (const auto& c : cases) EXPECT_EQ(MilestonesReached(c.score), c.milestones) << "score " << c.score;
}

}  // namespace
}  // namespace gloop::bot
