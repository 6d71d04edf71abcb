/*
 * Judges each set of saved values against the one before it, which last_ holds. Commit hands a
 * save to Transition, which works out what was bought and which rewards were marked, weighs that
 * against the change in gems, and then keeps the new set. VideoPaid reads the gems from last_, so
 * that frame's save must have been committed first. RunOver raises the best score claimed, which
 * Relaunch holds against the disk.
 */
#include "app/bot/ChaosCheck.h"

#include <algorithm>
#include <iterator>

#include "frontend/Tutorial.h"
#include "game/score/ScoreTracker.h"
#include "scenes/GameSceneData.h"
#include "scenes/SlimeCatalogue.h"

namespace gloop::bot {

namespace {

// The fallback decides how an absent key reads: 0 for gems, bought colours and the best score, the
// first milestone for progress, 1 for a reward still to come.
int32_t Get(const StoreValues& v, const char* key, int32_t otherwise) {
  auto it = v.find(key);
  return it == v.end() ? otherwise : it->second;
}

std::string Gems(const StoreValues& before, const StoreValues& after) {
  return "Gems " + std::to_string(Get(before, "Gems", 0)) + " -> " + std::to_string(Get(after, "Gems", 0));
}

// The marks of rewards that changed between two saves, in words.
std::string Marks(const StoreValues& before, const StoreValues& after) {
  std::string words;
  for (const char* key : {ScoreTracker::MM, ScoreTracker::eggKey, Tutorial::tut}) {
    auto a = before.find(key), b = after.find(key);
    const bool had = a != before.end(), has = b != after.end();
    // Unset and stored are told apart, so a mark first written with its default value is listed,
    // though RewardsMarked owes nothing for it.
    if (had == has && (!has || a->second == b->second)) continue;
    if (!words.empty()) words += ", ";
    words += std::string(key) + " " + (had ? std::to_string(a->second) : "unset") + " -> " +
             (has ? std::to_string(b->second) : "unset");
  }
  return words;
}

}  // namespace

const char* ChaosRuleName(ChaosRule rule) {
  switch (rule) {
    case ChaosRule::gemsNeverFall:
      return "gems never fall but by a price";
    case ChaosRule::rewardWithItsMark:
      return "a reward's gems come with its mark";
    case ChaosRule::bestKept:
      return "the best score is kept";
    case ChaosRule::neverStuck:
      return "no run is stuck";
  }
  return "";
}

int64_t ChaosTally::total() const {
  int64_t n = 0;
  for (int64_t v : violations) n += v;
  return n;
}

ChaosCheck::ChaosCheck(StoreValues start) : last_(std::move(start)) {}

int64_t ChaosCheck::RewardsMarked(const StoreValues& before, const StoreValues& after) {
  namespace data = game_scene;
  int64_t owed = 0;
  // Each milestone whose message has now come pays its index among the milestones, as it is
  // reached from below.
  const int32_t first = data::MileStones[0];
  // In a rising table, progress from entry 1 to entry 3 matches entries 2 and 3 and owes 2 + 3 = 5
  // gems. Entry 0 pays nothing.
  const int32_t from = Get(before, ScoreTracker::MM, first), to = Get(after, ScoreTracker::MM, first);
  for (size_t k = 1; k < std::size(data::MileStones); ++k)
    if (data::MileStones[k] > from && data::MileStones[k] <= to) owed += static_cast<int64_t>(k);
  if (Get(before, ScoreTracker::eggKey, 1) == 1 && Get(after, ScoreTracker::eggKey, 1) != 1)
    owed += 2 * ScoreTracker::eggReward;
  if (Get(before, Tutorial::tut, 1) == 1 && Get(after, Tutorial::tut, 1) != 1) owed += Tutorial::kReward;
  return owed;
}

int64_t ChaosCheck::PricesPaid(const StoreValues& before, const StoreValues& after) {
  namespace cat = slime_catalogue;
  int64_t paid = 0;
  for (int i = 0; i < cat::count; ++i) {
    const std::string key = std::to_string(i) + "u";
    // Only the step to 1 is priced, so a colour bought earlier is not charged again at later
    // saves.
    if (Get(before, key.c_str(), 0) != 1 && Get(after, key.c_str(), 0) == 1) paid += cat::colours[i].price;
  }
  return paid;
}

void ChaosCheck::Breach(ChaosRule rule, const std::string& what) {
  const auto r = static_cast<size_t>(rule);
  ++tally_.violations[r];
  if (tally_.examples[r].size() < kExamples) tally_.examples[r].push_back(what);
}

void ChaosCheck::Transition(const StoreValues& now, const std::string& context) {
  const int64_t before = Get(last_, "Gems", 0), after = Get(now, "Gems", 0);
  const int64_t paid = PricesPaid(last_, now);
  if (paid > 0) ++tally_.purchases;
  // A fall must match the prices exactly: 500 to 300 passes with 200 paid and is a breach with
  // 150.
  if (after < before && before - after != paid)
    Breach(ChaosRule::gemsNeverFall,
           Gems(last_, now) + " with " + std::to_string(paid) + " paid for colours; " + context);
  const int64_t owed = RewardsMarked(last_, now);
  if (owed > 0) ++tally_.rewards;
  // Adding the price back gives the save's income: 100 to 130 with 50 paid is 80, enough for 80
  // owed but not for 81. More than is owed passes.
  if (owed > 0 && after + paid - before < owed)
    Breach(ChaosRule::rewardWithItsMark, Gems(last_, now) + " in the save that marks " + std::to_string(owed) +
                                             " gems paid (" + Marks(last_, now) + "); " + context);
  // The new values become the base even after a breach, so one loss is not reported again at the
  // next save.
  last_ = now;
}

void ChaosCheck::Commit(const StoreValues& now, const std::string& context) {
  ++tally_.commits;
  lastContext_ = context;
  Transition(now, context);
}

void ChaosCheck::VideoPaid(int32_t reward, int32_t gemsBefore, const std::string& context) {
  ++tally_.videos;
  const int64_t stored = Get(last_, "Gems", 0);
  // With 40 stored before and a reward of 20, at least 60 must be saved. The sum is made in 64
  // bits so that it cannot overflow.
  if (stored < static_cast<int64_t>(gemsBefore) + reward)
    Breach(ChaosRule::rewardWithItsMark, "a finished video of " + std::to_string(reward) + " gems with " +
                                             std::to_string(gemsBefore) + " stored before it, saved as " +
                                             std::to_string(stored) + "; " + context);
}

void ChaosCheck::RunOver(int32_t score, const std::string& context) {
  ++tally_.runs;
  // The claim is tested at the next Relaunch, so a score saved after this call but before the kill
  // still counts as kept.
  bestClaimed_ = std::max(bestClaimed_, score);
  lastContext_ = context;
}

void ChaosCheck::Stuck(double seconds, const std::string& context) {
  Breach(ChaosRule::neverStuck, "held still for " + std::to_string(static_cast<int>(seconds)) + " s; " + context);
}

void ChaosCheck::Relaunch(const StoreValues& onDisk) {
  ++tally_.relaunches;
  // The disk holds the last save the game reported, or one it made just before the kill.
  if (onDisk != last_) Transition(onDisk, "found on disk at the relaunch");
  const int32_t best = Get(onDisk, ScoreTracker::HS, 0);
  if (best < bestClaimed_) {
    Breach(ChaosRule::bestKept, "HS " + std::to_string(best) + " on disk after a run of " +
                                    std::to_string(bestClaimed_) + " ended or was left; " + lastContext_);
    bestClaimed_ = best;  // each best lost counts once
  }
}

}  // namespace gloop::bot
