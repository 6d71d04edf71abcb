/*
 * Turns finished runs into text in two forms: a summary table and a CSV. The table makes one pass
 * to add up totals and gather scores and lengths, sorts those two lists for the ranks, and then
 * appends its text line by line. The CSV writes each run as it comes, in the order given. Both
 * count milestones through the same function, so the two outputs agree on them. Nothing is kept
 * between calls.
 */
#include "app/bot/BotReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "game/score/ScoreTracker.h"
#include "scenes/GameSceneData.h"

namespace gloop::bot {

namespace {

const char* DeathName(Death d) {
  switch (d) {
    case Death::miss:
      return "miss";
    case Death::shrink:
      return "shrink";
    case Death::fall:
      return "fall";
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
  // Widened to 64 bits before the sum, so the milestone after the highest one a 32-bit score can
  // pass does not overflow.
  return static_cast<int64_t>(game_scene::MileStones[listed - 1]) +
         static_cast<int64_t>(n - listed) * ScoreTracker::milestoneStep;
}

// The value at rank ceil(share × n) of sorted values: the smallest that at least that share of
// the runs do not exceed.
template <class T>
T Rank(const std::vector<T>& sorted, double share) {
  const size_t n = sorted.size();
  // For 5 values and a share of 0.5, ceil(2.5) is 3, the third smallest. For 4 values it is 2, the
  // lower of the middle pair, not their average.
  size_t k = static_cast<size_t>(std::ceil(share * static_cast<double>(n)));
  // A share of 0 would give k = 0 and index before the start. The clamp itself needs at least one
  // value, which the table ensures by returning early when there are no runs.
  k = std::clamp<size_t>(k, 1, n);
  return sorted[k - 1];
}

std::string Format(const char* fmt, auto... args) {
  // Longer text is cut to 255 characters, so each call formats only one short piece.
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, fmt, args...);
  return buffer;
}

std::string Share(int64_t count, size_t total) {
  return Format("%lld (%.1f%%)", static_cast<long long>(count),
                total ? 100.0 * static_cast<double>(count) / static_cast<double>(total) : 0.0);
}

}  // namespace

// A score equal to a milestone counts as having passed it.
int32_t MilestonesReached(int32_t score) {
  int32_t n = 0;
  while (score >= Milestone(n + 1)) ++n;
  return n;
}

std::string Table(const std::vector<RunResult>& runs, PolicyKind policy, uint32_t seed) {
  const size_t n = runs.size();
  std::string t = Format("gloop bot: policy %s, seed %u\n", PolicyName(policy), seed);
  if (n == 0) return t + "runs          0\n";
  std::vector<int32_t> scores;
  std::vector<float> seconds;
  double scoreSum = 0, gemSum = 0, jumpSum = 0, secondSum = 0;
  // `deaths` is indexed by the value of `Death`, none to fall, so a new kind of death needs a
  // larger array here.
  int64_t deaths[4] = {}, firstJump = 0, cut = 0, offers = 0, taken = 0;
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
    // A run that ended before the offer was answered has Offer::none and adds nothing here.
    offers += r.offer != Offer::none;
    taken += r.offer == Offer::taken;
    mostMilestones = std::max(mostMilestones, MilestonesReached(r.score));
  }
  // `Rank` and the maxima taken with back() need ascending order. These are copies, so the
  // caller's runs stay in run order.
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
  // deaths[0], the runs with no recorded death, is not printed, so the three shares can add up to
  // less than 100%.
  t += "deaths        miss " + Share(deaths[1], n) + "  shrink " + Share(deaths[2], n) + "  fall " +
       Share(deaths[3], n) + "\n";
  t += "first jump    " + Share(firstJump, n) + " of the runs end in it\n";
  t += Format("offers        %lld made, %lld taken\n", static_cast<long long>(offers), static_cast<long long>(taken));
  // The scene's own milestones; past its last one they come every step, and only the most any
  // run passed is said.
  const int listed = static_cast<int>(std::size(game_scene::MileStones));
  t += "milestones   ";
  if (mostMilestones == 0) t += " none reached";
  // A run counts towards each milestone up to its highest. If three runs pass 0, 1 and 3
  // milestones, the counts are 2, 1 and 1, so they never rise from left to right.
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
  // The header's column order must match the order of the fields written below. No field can hold
  // a comma, so none is quoted.
  out << "run,seed,score,gems,jumps,seconds,death,first_jump_death,milestones,offer,tutorial_done,cut,frames,peak_rss_"
         "kib\n";
  for (const RunResult& r : runs) {
    out << r.run << ',' << r.seed << ',' << r.score << ',' << r.gems << ',' << r.jumps << ','
        << Format("%.3f", static_cast<double>(r.seconds)) << ',' << DeathName(r.death) << ',' << r.firstJumpDeath << ','
        << MilestonesReached(r.score) << ',' << OfferName(r.offer) << ',' << r.tutorialDone << ',' << r.cut << ','
        << r.frames << ',' << r.peakRssKib << '\n';
  }
}

}  // namespace gloop::bot
