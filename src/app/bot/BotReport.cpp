/*
 * Turns finished runs into a readable table and into CSV rows. Table walks the runs once for sums,
 * counts and the lists of scores and lengths, hands the same runs to Lasting for the survival
 * figures, then walks them again for each listed milestone it prints. Both outputs count
 * milestones through MilestonesReached, so they agree on the thresholds. Medians and percentiles
 * come from Rank, which needs sorted, non-empty values; its callers see to both. Nothing is kept
 * between calls.
 */
#include "app/bot/BotReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "app/bot/BotRun.h"
#include "game/score/ScoreTracker.h"
#include "scenes/GameSceneData.h"

namespace gloop::bot {

namespace {

const char* DeathName(Death d) {
  // Without a default case, a compiler with switch warnings on can point out a cause added to the
  // enum but not named here.
  switch (d) {
    case Death::miss:
      return "miss";
    case Death::shrink:
      return "shrink";
    case Death::fall:
      return "fall";
    case Death::opening:
      return "opening";
    case Death::weak:
      return "weak";
    case Death::none:
      break;
  }
  return "none";
}

const char* OfferName(Offer o) {
  switch (o) {
    case Offer::taken:
      return "taken";
    case Offer::declined:
      return "declined";
    case Offer::none:
      break;
  }
  return "none";
}

// The score of the n-th milestone (from 1): the scene's list, then a step apart.
int64_t Milestone(int n) {
  const int listed = static_cast<int>(std::size(game_scene::MileStones));
  if (n <= listed) return game_scene::MileStones[n - 1];
  // Computed in 64 bits, so a threshold just above the largest 32-bit score does not wrap and keep
  // MilestonesReached counting.
  return static_cast<int64_t>(game_scene::MileStones[listed - 1]) +
         static_cast<int64_t>(n - listed) * ScoreTracker::milestoneStep;
}

// The value at rank ceil(share × n) of sorted values: the smallest that at least that share of
// the runs do not exceed.
template <class T>
T Rank(const std::vector<T>& sorted, double share) {
  const size_t n = sorted.size();
  size_t k = static_cast<size_t>(std::ceil(share * static_cast<double>(n)));
  // Ranks count from 1: five values at share 0.5 give ceil(2.5) = 3, the middle one, while four
  // give 2, the lower of the middle pair. The clamp lifts a share of 0 to the first value. It
  // cannot help an empty list, which callers must rule out.
  k = std::clamp<size_t>(k, 1, n);
  return sorted[k - 1];
}

// Text past 255 characters is cut off. The arguments go straight to snprintf, so each must match
// its conversion exactly, which is why callers cast 64-bit counts to long long and floats to
// double.
std::string Format(const char* fmt, auto... args) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, fmt, args...);
  return buffer;
}

std::string Share(int64_t count, size_t total) {
  return Format("%lld (%.1f%%)", static_cast<long long>(count),
                total ? 100.0 * static_cast<double>(count) / static_cast<double>(total) : 0.0);
}

// The lines of how long runs last: alive at a few moments, the deaths per jump by minute of play
// and by score band, the first milestone, the slime's size and the gems a minute earns.
std::string Lasting(const std::vector<RunResult>& runs) {
  const size_t n = runs.size();
  std::string t = "alive        ";
  for (int minutes : {1, 3, 10}) {
    int64_t alive = 0;
    // Length alone decides, whether the run ended in death or at the limit: a run of 200 s counts
    // at 1 and 3 minutes but not at 10.
    for (const RunResult& r : runs) alive += r.seconds >= 60.0f * static_cast<float>(minutes);
    t += Format(" at %d min ", minutes) + Share(alive, n);
  }
  int64_t minuteJumps[kMinuteCount] = {}, minuteDeaths[kMinuteCount] = {};
  int64_t bandJumps[kBandCount] = {}, bandDeaths[kBandCount] = {};
  std::vector<float> firstMilestone, sizes[kSizeMomentCount];
  double gems = 0, seconds = 0;
  for (const RunResult& r : runs) {
    for (int m = 0; m < kMinuteCount; ++m) minuteJumps[m] += r.jumpsByMinute[m];
    for (int b = 0; b < kBandCount; ++b) bandJumps[b] += r.jumpsByBand[b];
    // The cause is noted at the freeze before a death, so a run cut at that point can already
    // carry one. Its jumps count above, its death does not.
    if (r.death != Death::none && !r.cut) {
      // A death at 125 s goes to index 2, printed as minute 3; from 540 s on, all land in the last
      // slot. Deaths are filed under the minute and score at the end, jumps under those at launch,
      // so a flight across a boundary has its jump and its death in different slots.
      ++minuteDeaths[std::min(static_cast<int>(r.seconds / 60), kMinuteCount - 1)];
      ++bandDeaths[BandOf(r.score)];
    }
    // Negative means never reached, here and in the sizes below; letting it in would drag the
    // medians down.
    if (r.firstMilestone >= 0) firstMilestone.push_back(r.firstMilestone);
    for (int i = 0; i < kSizeMomentCount; ++i)
      if (r.sizeAt[i] >= 0) sizes[i].push_back(r.sizeAt[i]);
    gems += r.gems;
    seconds += r.seconds;
  }
  // Divides by the jumps unchecked, so both loops below skip slots that have none.
  auto perJump = [](int64_t deaths, int64_t jumps) {
    return Format("%.2f%%", 100.0 * static_cast<double>(deaths) / static_cast<double>(jumps));
  };
  t += "\ndeaths/jump   by minute";
  for (int m = 0; m < kMinuteCount; ++m)
    if (minuteJumps[m] > 0) t += Format(" %d%s: ", m + 1, m + 1 == kMinuteCount ? "+" : "") + perJump(minuteDeaths[m], minuteJumps[m]);
  t += "\n              by score";
  for (int b = 0; b < kBandCount; ++b) {
    if (bandJumps[b] == 0) continue;
    // A band's upper label is one less than the next band's start, giving 0-9, 10-24 and so on;
    // the last band is open and prints as 500+.
    t += b + 1 < kBandCount ? Format(" %d-%d: ", kScoreBands[b], kScoreBands[b + 1] - 1)
                            : Format(" %d+: ", kScoreBands[b]);
    t += perJump(bandDeaths[b], bandJumps[b]);
  }
  std::sort(firstMilestone.begin(), firstMilestone.end());
  // The share is of all runs, but the median covers only those that got there.
  t += "\nfirst mark    reached in " + Share(static_cast<int64_t>(firstMilestone.size()), n);
  if (!firstMilestone.empty()) t += Format(", median %.1f s", static_cast<double>(Rank(firstMilestone, 0.5)));
  t += "\nsize          median";
  for (int i = 0; i < kSizeMomentCount; ++i) {
    std::sort(sizes[i].begin(), sizes[i].end());
    t += Format(" %.0f s: ", static_cast<double>(kSizeMoments[i]));
    // The median is over the runs with a size noted at this moment, so later columns describe only
    // the longer-lived runs.
    t += sizes[i].empty() ? std::string("-") : Format("%.2f", static_cast<double>(Rank(sizes[i], 0.5)));
  }
  // Total gems over total time, so long runs weigh more: 2 gems in 60 s and 3 in 240 s give 5 × 60
  // / 300 = 1.0, not the 1.4 that averaging the two rates would.
  t += Format("\ngems a minute %.1f\n", seconds > 0 ? gems * 60 / seconds : 0.0);
  return t;
}

}  // namespace

// Climbs the thresholds one by one, so they must keep rising for the count to be right and the
// loop to end. A score equal to a threshold has passed it.
int32_t MilestonesReached(int32_t score) {
  int32_t n = 0;
  while (score >= Milestone(n + 1)) ++n;
  return n;
}

std::string Table(const std::vector<RunResult>& runs, PolicyKind policy, uint32_t seed) {
  const size_t n = runs.size();
  std::string t = Format("gloop bot: policy %s, seed %u\n", PolicyName(policy), seed);
  // Leaving here keeps the means from dividing by zero and Rank and back() from meeting empty
  // lists.
  if (n == 0) return t + "runs          0\n";
  std::vector<int32_t> scores;
  std::vector<float> seconds;
  double scoreSum = 0, gemSum = 0, jumpSum = 0, secondSum = 0;
  // Indexed by the value of Death, none included: a new cause needs a larger array as well as its
  // own entry in the deaths line.
  int64_t deaths[6] = {}, firstJump = 0, cut = 0, offers = 0, taken = 0;
  int32_t mostMilestones = 0;
  for (const RunResult& r : runs) {
    scores.push_back(r.score);
    seconds.push_back(r.seconds);
    scoreSum += r.score;
    gemSum += r.gems;
    jumpSum += r.jumps;
    secondSum += r.seconds;
    ++deaths[static_cast<int>(r.death)];
    firstJump += r.firstJumpDeath;
    cut += r.cut;
    offers += r.offer != Offer::none;
    taken += r.offer == Offer::taken;
    mostMilestones = std::max(mostMilestones, MilestonesReached(r.score));
  }
  // Rank needs this order, and back() is the maximum only because of it.
  std::sort(scores.begin(), scores.end());
  std::sort(seconds.begin(), seconds.end());
  const double count = static_cast<double>(n);
  t += Format("runs          %zu (%lld cut short at the time limit)\n", n, static_cast<long long>(cut));
  t += Format("score         mean %.2f  median %d  p90 %d  max %d\n", scoreSum / count, Rank(scores, 0.5),
              Rank(scores, 0.9), scores.back());
  t += Format("gems          %.2f per run\n", gemSum / count);
  t += Format("jumps         %.2f per run\n", jumpSum / count);
  t += Format("run length    mean %.1f s  median %.1f s  max %.1f s of game time\n", secondSum / count,
              static_cast<double>(Rank(seconds, 0.5)), static_cast<double>(seconds.back()));
  // These are shares of all runs, cut ones included, unlike the rates per jump in Lasting.
  t += "deaths        mistimed " + Share(deaths[static_cast<int>(Death::miss)], n) + "  over an opening " +
       Share(deaths[static_cast<int>(Death::opening)], n) + "  weak pull " +
       Share(deaths[static_cast<int>(Death::weak)], n) + "  shrink " + Share(deaths[static_cast<int>(Death::shrink)], n) +
       "  fall " + Share(deaths[static_cast<int>(Death::fall)], n) + "\n";
  t += Lasting(runs);
  t += "first jump    " + Share(firstJump, n) + " of the runs end in it\n";
  t += Format("offers        %lld made, %lld taken\n", static_cast<long long>(offers), static_cast<long long>(taken));
  // The scene's own milestones; past its last one they come every step, and only the most any
  // run passed is said.
  const int listed = static_cast<int>(std::size(game_scene::MileStones));
  t += "milestones   ";
  if (mostMilestones == 0) t += " none reached";
  // Counts are cumulative: a run that passed the third milestone is also in the first two.
  for (int m = 1; m <= std::min(mostMilestones, listed); ++m) {
    int64_t reached = 0;
    for (const RunResult& r : runs) reached += MilestonesReached(r.score) >= m;
    t += Format(" %lld: ", static_cast<long long>(Milestone(m))) + Share(reached, n);
  }
  if (mostMilestones > listed) t += Format("; at most %d in a run", mostMilestones);
  t += "\n";
  return t;
}

void WriteCsv(std::ostream& out, const std::vector<RunResult>& runs) {
  out << "run,seed,score,gems,jumps,seconds,death,first_jump_death,milestones,offer,tutorial_done,cut,frames,peak_rss_"
         "kib\n";
  for (const RunResult& r : runs) {
    // The fields must stay in the order of the header line above. Flags come out as 0 or 1.
    out << r.run << ',' << r.seed << ',' << r.score << ',' << r.gems << ',' << r.jumps << ','
        << Format("%.3f", static_cast<double>(r.seconds)) << ',' << DeathName(r.death) << ',' << r.firstJumpDeath << ','
        << MilestonesReached(r.score) << ',' << OfferName(r.offer) << ',' << r.tutorialDone << ',' << r.cut << ','
        << r.frames << ',' << r.peakRssKib << '\n';
  }
}

}  // namespace gloop::bot
