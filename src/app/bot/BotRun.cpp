#include "app/bot/BotRun.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "frontend/Tutorial.h"
#include "game/course/BarControl.h"
#include "game/course/CourseRules.h"
#include "game/rewards/GemCounter.h"
#include "game/score/ScoreTracker.h"
#include "game/slime/SlimeControl.h"
#include "game/slime/SlimeScaling.h"
#include "platform/Random.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "platform/headless/HeadlessPlatform.h"
#include "scenes/GameSceneData.h"
#include "sim/SimRunner.h"
#include "scenes/Scenes.h"

namespace gloop::bot {

namespace {

// Salts that give the run's world, its coin and its policy seeds of their own.
constexpr uint32_t kCoinSalt = 0x5bd1e995u, kPolicySalt = 0x27d4eb2fu;
// The logo and the prompt take a few seconds; the death menu, its video and its gems a few more.
constexpr double kFrontEndSeconds = 60;

uint32_t Mix(uint32_t a, uint32_t b) {
  uint64_t z = (static_cast<uint64_t>(a) << 32 | b) + 0x9e3779b97f4a7c15ull;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return static_cast<uint32_t>((z ^ (z >> 31)) >> 16);
}

// Watches the game's own state to count what happened; nothing of it reaches the policy.
class RunWatch {
 public:
  explicit RunWatch(RunResult& r) : r_(r) {}
  /// After a frame of play in which the finger was `touching`; true once the slime has died.
  bool After(World& world, bool touching, double startTime) {
    const SlimeControl* slime = SlimeControl::instance;
    if (!slime || !slime->slimeScale) return false;
    const float t = static_cast<float>(world.time().time - startTime);
    const int32_t score = ScoreTracker::instance ? ScoreTracker::instance->TotalScore : 0;
    if (r_.firstMilestone < 0 && score >= game_scene::MileStones[0]) r_.firstMilestone = t;
    for (int i = 0; i < kSizeMomentCount; ++i)
      if (r_.sizeAt[i] < 0 && t >= kSizeMoments[i] && !slime->death) r_.sizeAt[i] = slime->slimeScale->scale;
    if (slime->launch && !launched_) {
      ++r_.jumps;
      ++r_.jumpsByMinute[std::min(static_cast<int>(t / 60), kMinuteCount - 1)];
      ++r_.jumpsByBand[BandOf(score)];
      // The flight reaches the next row once it climbs one row spacing less a catch's reach above
      // the row line; the throw alone, without what it eats on the way, tops out at `reach_`.
      nextRow_ = course::kRowSpacing - (0.5f * slime->slimeScale->scale + game_scene::slimeFeel.catchReach);
      const float vy = slime->GetSpeed().y;
      reach_ = slime->gameObject().position().y - course::kRowLine +
               vy * vy / (2 * -game_scene::gravity * SlimeControl::kGravityScale);
      peak_ = 0;
    }
    launched_ = slime->launch;
    if (slime->launch) peak_ = std::max(peak_, slime->totalLaunchDistance);
    const bool weak = reach_ < nextRow_ && peak_ < nextRow_;
    // The freeze before a death: a tap that missed, or a slime that shrank too far.
    if (slime->pause && !paused_ && r_.death == Death::none)
      r_.death = !touching ? Death::shrink : weak ? Death::weak : MissCause(*slime);
    paused_ = slime->pause;
    if (!slime->death) return false;
    if (r_.death == Death::none) r_.death = weak ? Death::weak : Death::fall;
    r_.seconds = t;
    r_.firstJumpDeath = r_.jumps == 1;
    r_.score = score;
    return true;
  }

 private:
  // Why a tap missed: no row level enough with the slime, or the slime over an opening.
  static Death MissCause(const SlimeControl& slime) {
    const Vec3 p = slime.gameObject().position();
    const float size = slime.slimeScale->scale;
    const float r = slime.bars->FieldHeight() + p.y - course::kRowLine;
    const float offset = r - course::kRowSpacing * static_cast<float>(SlimeControl::Round(r * course::kRowsPerUnit));
    if (std::abs(offset) > 0.5f * size + game_scene::slimeFeel.catchReach || p.y <= course::kRowLine - size) return Death::miss;
    return slime.bars->InGap({p.x, p.y}, size) == BarControl::kInGapMarker ? Death::opening : Death::miss;
  }

  RunResult& r_;
  bool launched_ = false, paused_ = false;
  float peak_ = 0, nextRow_ = 0, reach_ = 0;
};

}  // namespace

int BandOf(int32_t score) {
  int band = 0;
  while (band + 1 < kBandCount && score >= kScoreBands[band + 1]) ++band;
  return band;
}

uint32_t RunSeed(uint32_t seed, int32_t run) { return Mix(seed, static_cast<uint32_t>(run)); }

int64_t PeakRssKib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

RunResult PlayRun(const RunSetup& setup) {
  RunResult r;
  r.run = setup.run;
  r.seed = setup.seed;

  std::ofstream dumps;
  if (!setup.dumpFile.empty()) {
    dumps.open(setup.dumpFile, std::ios::binary | std::ios::trunc);
    if (!dumps) throw std::runtime_error("cannot write " + setup.dumpFile);
  }

  auto store = std::make_unique<MemoryStore>();
  if (!setup.firstLaunch) store->SetInt(Tutorial::tut, 0);
  HeadlessPlatform platform(1.0f / 60.0f, std::move(store));
  World world(platform, setup.seed);
  RegisterGameScenes(world.scenes());
  world.LoadSceneNow(kLogoScene);
  Random coin(Mix(setup.seed, kCoinSalt));
  std::unique_ptr<Policy> policy = MakePolicy(setup.policy, Mix(setup.seed, kPolicySalt), setup.human);

  RunWatch watch(r);
  Eyes eyes;
  Gesture press;  // the bot's own presses of the prompt and the offer, in screen pixels
  bool promptAnswered = false, offerAnswered = false, died = false, over = false;
  int gameLoads = 0;
  double startTime = 0;
  int32_t gemsBefore = 0;
  int64_t gameFrames = 0;
  double deathTime = 0;
  while (!over) {
    const double now = world.time().time;
    if (gameLoads == 0 ? now > kFrontEndSeconds
        : died         ? now - deathTime > kFrontEndSeconds
                       : now - startTime >= setup.secondsLimit)
      break;
    const Sight s = eyes.Look(world);
    Finger finger;
    bool onScreen = true;
    if (!press.done()) {
      finger = press.Next();
    } else if (s.scene == kEntryPromptScene && s.promptYes.shown && !promptAnswered) {
      promptAnswered = true;
      press.Tap(s.promptYes.centre, kPressFrames);
      finger = press.Next();
    } else if (s.scene == kGameScene && s.offerYes.shown && s.offerNo.shown && !offerAnswered) {
      offerAnswered = true;
      const bool take = coin.Value() < 0.5f;
      r.offer = take ? Offer::taken : Offer::declined;
      press.Tap(take ? s.offerYes.centre : s.offerNo.centre, kPressFrames);
      finger = press.Next();
    } else if (s.scene == kGameScene && !died) {
      finger = policy->Play(s);
      onScreen = false;
    }
    if (finger.down)
      platform.TouchDown(onScreen ? finger.at : ToScreen(world, finger.at));
    else
      platform.TouchUp();

    world.Frame();
    ++r.frames;
    for (const RecordedEvent& e : platform.events()) {
      if (e.kind != "scene" || e.scene != kGameScene) continue;
      if (++gameLoads == 1) {
        startTime = world.time().time;
        gemsBefore = world.store().GetInt(GemCounter::gems, 0);
      } else {
        over = true;  // the death menu has loaded the game scene for the next run
      }
    }
    platform.ClearEvents();
    if (gameLoads != 1 || over) continue;

    ++gameFrames;
    const bool dying = !died && watch.After(world, finger.down, startTime);
    if (dying) deathTime = world.time().time;
    if (dumps && (dying || gameFrames % setup.dumpEvery == 0)) dumps << DumpWorld(world, {}) << '\n';
    died = died || dying;
  }
  r.cut = !over;
  int32_t gemsAfter = world.store().GetInt(GemCounter::gems, 0);
  if (!died) {
    // Cut short: the run's score, length and gems so far (the wallet stores them only at the end).
    if (ScoreTracker::instance) r.score = ScoreTracker::instance->TotalScore;
    r.seconds = gameLoads == 1 ? static_cast<float>(world.time().time - startTime) : 0;
    gemsAfter = std::max(gemsAfter, GemCounter::GetGems());
  }
  r.gems = gemsAfter - gemsBefore;
  r.tutorialDone = setup.firstLaunch && world.store().GetInt(Tutorial::tut, 1) != 1;
  r.peakRssKib = PeakRssKib();
  if (dumps.is_open()) {
    // A write that failed along the way left the stream failed: it is said here, with the close.
    dumps.close();
    if (!dumps) throw std::runtime_error("cannot write " + setup.dumpFile);
  }
  return r;
}

}  // namespace gloop::bot
