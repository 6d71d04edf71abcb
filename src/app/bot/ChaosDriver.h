#pragma once
// The chaos player's driver: launches the game as a child process on a player's data folder,
// lets the child be killed, reads what it logged, checks it (ChaosCheck), and launches it again
// on the same folder, kill after kill. Players take turns: a new one (the tutorial, the first
// milestones, the hidden reward) and a returning one with gems to spend.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "app/bot/ChaosCheck.h"

namespace gloop::bot {

struct ChaosOptions {
  int64_t kills = 100;
  uint32_t seed = 1;
  /// Where the players' folders go; a fresh temporary folder (removed afterwards) when empty.
  std::string dataDir;
  /// Lives of one player before the next one starts.
  int livesPerPlayer = 25;
  /// The latest frame of a life at which it is killed.
  int64_t longestLife = 6000;
};

/// Plays every life; throws std::runtime_error when a child ends otherwise than killed, or a
/// file cannot be made.
/// Thrown by RunChaos for a player's folder that another process holds.
struct FolderInUse : std::runtime_error {
  explicit FolderInUse(const std::string& dir);
};

ChaosTally RunChaos(const ChaosOptions& options);
/// The report: kills, relaunches, commits checked and breaches of each rule, with examples.
std::string ChaosReport(const ChaosTally& tally);

/// `gloop bot --policy chaos ...`; the exit code.
int RunChaosCommand(int argc, char** argv);

}  // namespace gloop::bot
