#pragma once
// Many runs of the bot, side by side. Each world keeps the game's class-level state of its own,
// so each job is a thread that plays every J-th run in worlds of its own. A run's seed and setup
// follow from the bot's seed and the run's number alone, so the results are the same for any
// number of jobs.
#include <cstdint>
#include <string>
#include <vector>

#include "app/bot/BotRun.h"

namespace gloop::bot {

struct BotOptions {
  int32_t runs = 0;
  uint32_t seed = 1;
  PolicyKind policy = PolicyKind::careful;
  /// How a human policy errs.
  HumanTraits human;
  int jobs = 1;
  /// Game time a run may last before it is cut short, seconds.
  float secondsLimit = 600;
  /// When not empty, run i writes its dumps to DIR/run-i.jsonl.
  std::string dumpDir;
};

/// The setup of run `run`: its seed, and a new player's launch for the first run only.
RunSetup SetupFor(const BotOptions& options, int32_t run);

/// Plays every run and returns the results in run order. With more than one job the runs are
/// played on as many threads; throws std::runtime_error naming the job when one fails.
std::vector<RunResult> RunBot(const BotOptions& options);

}  // namespace gloop::bot
