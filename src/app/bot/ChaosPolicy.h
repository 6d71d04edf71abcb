#pragma once
// The chaos player: one life of the game on a real file store, played as a restless player plays
// it, and ended by SIGKILL at a chosen frame. It plays the careful policy and, at seeded random
// moments, leaves for the background and comes back (and is sometimes killed there), taps SHOP
// and BACK mid-flight and while gems fly in, pauses and resumes by touch, answers the video
// offer either way, buys every colour it can afford, and runs frames as long as a stalled phone's.
//
// What happened goes to a log, one line at a time, as it happens, so a kill loses none of it:
//   c<TAB>KEY=VALUE...   a save the store's writer finished, with all it holds
//   a<TAB>words          what the player did
//   over<TAB>S           a run of score S ended or was left, and its end has been saved
//   video<TAB>R<TAB>G    a finished video of R gems, in a frame that began with G gems stored,
//                        after that frame's saves
//   stuck<TAB>SECONDS    the slime has been held still outside the pause that long
//   l<TAB>words          what the store said of a problem
#include <cstdint>
#include <string>

namespace gloop::bot {

struct ChaosLifeSetup {
  std::string dataDir;
  /// Where the lines go (opened for appending).
  int logFd = -1;
  uint32_t seed = 1;
  /// The frame at which the game is killed.
  int64_t killFrame = 600;
};

/// Plays one life and is killed; never returns.
[[noreturn]] void LiveAndDie(const ChaosLifeSetup& setup);

}  // namespace gloop::bot
