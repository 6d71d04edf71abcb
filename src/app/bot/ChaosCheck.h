#pragma once
// What the chaos player checks after every save of the store and every relaunch: nothing a player
// earns is ever lost, and no run gets stuck. It is fed what happened, in order, and counts the
// breaches of each rule with a few examples of each.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace gloop::bot {

using StoreValues = std::map<std::string, int32_t>;

enum class ChaosRule : int {
  /// The gems on disk never fall, but by the price of a colour bought in the same save.
  gemsNeverFall,
  /// A reward marked paid (a milestone's progress, the hidden reward, the tutorial, a finished
  /// video) has its gems in the same save.
  rewardWithItsMark,
  /// The best score on disk is at least that of every run that ended or was left.
  bestKept,
  /// A player who keeps touching never finds the slime held still for long, outside the pause.
  neverStuck,
};
constexpr int kChaosRules = 4;
const char* ChaosRuleName(ChaosRule rule);

struct ChaosTally {
  int64_t kills = 0, relaunches = 0, commits = 0;
  /// What the saves held for the rules to judge: colours bought, rewards marked paid, finished
  /// videos, runs ended or left.
  int64_t purchases = 0, rewards = 0, videos = 0, runs = 0;
  std::array<int64_t, kChaosRules> violations{};
  /// The first few breaches of each rule, in words.
  std::array<std::vector<std::string>, kChaosRules> examples{};
  int64_t total() const;
};

class ChaosCheck {
 public:
  /// How many breaches of each rule are kept in words.
  static constexpr size_t kExamples = 5;
  /// Seconds the slime may be held still outside the pause before the run counts as stuck.
  static constexpr double kStuckSeconds = 5;

  /// A player whose store held `start` before the first launch.
  explicit ChaosCheck(StoreValues start = {});
  /// The writer saved `now`; `context` says what the player had just done.
  void Commit(const StoreValues& now, const std::string& context);
  /// A video of `reward` gems finished in a frame that began with `gemsBefore` stored, and
  /// everything that frame stored has been saved.
  void VideoPaid(int32_t reward, int32_t gemsBefore, const std::string& context);
  /// A run with this score ended, or was left for the background or the shop.
  void RunOver(int32_t score, const std::string& context);
  /// The slime was held still outside the pause for `seconds` of game time.
  void Stuck(double seconds, const std::string& context);
  /// The game was killed.
  void Killed() { ++tally_.kills; }
  /// The game is launched again on what the disk holds.
  void Relaunch(const StoreValues& onDisk);

  const ChaosTally& tally() const { return tally_; }

  /// The gems a save owes for what it marks paid between `before` and `after`.
  static int64_t RewardsMarked(const StoreValues& before, const StoreValues& after);
  /// The prices of the colours `after` marks bought that `before` did not.
  static int64_t PricesPaid(const StoreValues& before, const StoreValues& after);

 private:
  void Transition(const StoreValues& now, const std::string& context);
  void Breach(ChaosRule rule, const std::string& what);

  StoreValues last_;
  int32_t bestClaimed_ = 0;
  std::string lastContext_;
  ChaosTally tally_;
};

}  // namespace gloop::bot
