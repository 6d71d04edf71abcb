#pragma once
// One run of the bot: a fresh headless game, from the logo through the prompt (yes), the title
// and, on a first launch, the tutorial, played by a policy until the slime dies; the death menu's
// offer answered (about half taken, by the bot's own coin), and the game scene reloaded for the
// next run. What happened is counted by watching the game, apart from what the policy sees.
#include <cstdint>
#include <string>

#include "app/bot/BotPolicy.h"
#include "app/bot/HumanPolicy.h"

namespace gloop::bot {

/// How a run ended: a tap at the wrong moment, a tap over an opening, a slime shrunk too small,
/// a fall without a tap, or a pull too weak to reach the next row (whatever followed it).
enum class Death : int32_t { none, miss, shrink, fall, opening, weak };

/// The score bands the table counts jumps and deaths in: a band runs from its score to the next.
constexpr int32_t kScoreBands[] = {0, 10, 25, 50, 100, 250, 500};
constexpr int kBandCount = static_cast<int>(sizeof kScoreBands / sizeof kScoreBands[0]);
/// Jumps are counted by minute of play up to this many minutes, the last taking the rest.
constexpr int kMinuteCount = 10;
/// The moments, seconds into the game scene, at which the slime's size is noted.
constexpr float kSizeMoments[] = {10, 60, 300};
constexpr int kSizeMomentCount = static_cast<int>(sizeof kSizeMoments / sizeof kSizeMoments[0]);
/// The band a score lies in.
int BandOf(int32_t score);
enum class Offer : int32_t { none, taken, declined };

/// What one run came to: plain numbers, gathered into the table.
struct RunResult {
  int32_t run = 0;
  uint32_t seed = 0;
  int32_t score = 0;
  /// Gems the run earned, the video's included: the stored count after minus before.
  int32_t gems = 0;
  int32_t jumps = 0;
  /// Game time from the game scene's start to the slime's death, seconds.
  float seconds = 0;
  Death death = Death::none;
  Offer offer = Offer::none;
  /// A new player's run that finished the tutorial (the store no longer asks for it).
  int32_t tutorialDone = 0;
  /// The slime died in the flight of its first jump.
  int32_t firstJumpDeath = 0;
  /// The run reached its time limit before the slime died (or before the death menu was
  /// through): cut short, with the score, gems and length it had by then.
  int32_t cut = 0;
  /// Every frame the world ran, logo and menus included.
  int64_t frames = 0;
  /// Peak resident memory of the bot's process after the run, KiB: with several jobs, of the
  /// runs they played side by side so far.
  int64_t peakRssKib = 0;
  /// Jumps by minute of play and by the score band they were made from.
  int32_t jumpsByMinute[kMinuteCount] = {};
  int32_t jumpsByBand[kBandCount] = {};
  /// Seconds into the game scene at which the score reached the first milestone; -1: never.
  float firstMilestone = -1;
  /// The slime's size at each of `kSizeMoments`; -1 where it had died before.
  float sizeAt[kSizeMomentCount] = {-1, -1, -1};
};

struct RunSetup {
  int32_t run = 0;
  uint32_t seed = 1;
  PolicyKind policy = PolicyKind::careful;
  /// How a human policy errs.
  HumanTraits human;
  /// An empty store: a new player's launch, with the tutorial. Otherwise a returning player's.
  bool firstLaunch = false;
  /// When not empty, a state dump of the world is written here every `dumpEvery` frames of the
  /// game scene and once when the slime dies, one JSON object a line.
  std::string dumpFile;
  int dumpEvery = 1200;
  /// Seconds of game time in the game scene after which a run whose slime still lives is cut
  /// short. The death menu then gets a minute more to load the next run.
  float secondsLimit = 600;
};

/// The seed of run `run` of a bot started with `seed`: the same for any number of jobs.
uint32_t RunSeed(uint32_t seed, int32_t run);

/// Plays one run; throws std::runtime_error when the dump file cannot be written.
RunResult PlayRun(const RunSetup& setup);

/// The process's peak resident memory so far, KiB.
int64_t PeakRssKib();

}  // namespace gloop::bot
