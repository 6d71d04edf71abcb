#include "app/bot/BotJobs.h"

#include <exception>
#include <stdexcept>
#include <thread>

namespace gloop::bot {

RunSetup SetupFor(const BotOptions& options, int32_t run) {
  RunSetup s;
  s.run = run;
  s.seed = RunSeed(options.seed, run);
  s.policy = options.policy;
  s.human = options.human;
  s.firstLaunch = run == 0;
  s.secondsLimit = options.secondsLimit;
  if (!options.dumpDir.empty()) s.dumpFile = options.dumpDir + "/run-" + std::to_string(run) + ".jsonl";
  return s;
}

std::vector<RunResult> RunBot(const BotOptions& options) {
  std::vector<RunResult> results(static_cast<size_t>(std::max(options.runs, 0)));
  const int jobs = std::max(1, std::min(options.jobs, options.runs));
  // Job j plays every jobs-th run from run j, each in a world of its own on the job's thread,
  // and writes only its own runs' places; the first failure ends the job and is said for it.
  std::vector<std::string> failed(static_cast<size_t>(jobs));
  std::vector<int> played(static_cast<size_t>(jobs), 0);
  auto job = [&](int j) {
    try {
      for (int32_t run = j; run < options.runs; run += jobs) {
        results[static_cast<size_t>(run)] = PlayRun(SetupFor(options, run));
        ++played[static_cast<size_t>(j)];
      }
    } catch (const std::exception& e) {
      failed[static_cast<size_t>(j)] = e.what();
    }
  };
  if (jobs == 1) {
    job(0);
  } else {
    std::vector<std::thread> threads;
    threads.reserve(static_cast<size_t>(jobs));
    for (int j = 0; j < jobs; ++j) threads.emplace_back(job, j);
    for (std::thread& t : threads) t.join();
  }

  std::string failures;
  for (int j = 0; j < jobs; ++j) {
    if (failed[static_cast<size_t>(j)].empty()) continue;
    const int expected = (options.runs - j + jobs - 1) / jobs;
    failures += (jobs > 1 ? "job " + std::to_string(j) + ": " : std::string()) + failed[static_cast<size_t>(j)] +
                (jobs > 1 ? " after " + std::to_string(played[static_cast<size_t>(j)]) + " of its " +
                                std::to_string(expected) + " runs"
                          : std::string()) +
                "; ";
  }
  if (!failures.empty()) throw std::runtime_error(failures.substr(0, failures.size() - 2));
  return results;
}

}  // namespace gloop::bot
