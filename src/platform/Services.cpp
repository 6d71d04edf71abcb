#include "platform/Services.h"

#include <algorithm>

#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace gloop {

const char* AdResultName(AdResult r) {
  switch (r) {
    case AdResult::Finished:
      return "finished";
    case AdResult::Skipped:
      return "skipped";
    case AdResult::Failed:
      return "failed";
  }
  // A value that matches no case also reads as a failure.
  return "failed";
}

void AudioPlayer::PlayOneShot(const ClipRef& clip, float volumeScale) {
  // An empty reference plays nothing, as the call below dereferences it.
  if (!clip) return;
  world().audio().PlayOneShot(*clip, gameObject().name(), pitch, volume * volumeScale);
}

std::vector<long> RumbleSteps(const std::vector<long>& pattern, int repeat, long limitMs) {
  std::vector<long> steps;
  long total = 0;
  // Adds `ms` of the kind its index in the pattern gives (even: off, odd: on); false once full.
  const auto add = [&](size_t index, long ms) {
    const bool on = index % 2 == 1;
    ms = std::min(std::max(ms, 0L), limitMs - total);
    if (ms == 0) return total < limitMs;           // nothing to play: the steps around it join
    if (steps.empty() && !on) steps.push_back(0);  // a rumble starts with its first "on"
    if (!steps.empty() && (steps.size() % 2 == 1) == on)
      steps.back() += ms;  // the same kind as the last step: one longer step
    else
      steps.push_back(ms);
    total += ms;
    return total < limitMs;
  };
  for (size_t i = 0; i < pattern.size(); ++i)
    if (!add(i, pattern[i])) return steps;
  if (repeat < 0 || static_cast<size_t>(repeat) >= pattern.size()) return steps;
  long cycle = 0;
  for (size_t i = static_cast<size_t>(repeat); i < pattern.size(); ++i) cycle += std::max(pattern[i], 0L);
  if (cycle == 0) return steps;  // a repeat of nothing would never fill the time
  for (;;)
    for (size_t i = static_cast<size_t>(repeat); i < pattern.size(); ++i)
      if (!add(i, pattern[i])) return steps;
}

}  // namespace gloop
