#pragma once
// The bot's table over many runs, and its file of one row a run.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "app/bot/BotRun.h"

namespace gloop::bot {

/// How many milestones a run with `score` passed: the scene's list, then one every milestone
/// step past its last.
int32_t MilestonesReached(int32_t score);

/// The table for `runs` (in run order): everything in it follows from the runs alone, so the
/// same runs give the same text.
std::string Table(const std::vector<RunResult>& runs, PolicyKind policy, uint32_t seed);

/// One CSV row a run, under a header line.
void WriteCsv(std::ostream& out, const std::vector<RunResult>& runs);

}  // namespace gloop::bot
