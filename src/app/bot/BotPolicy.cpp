/*
 * Supplies what the policies share: gestures as a queue with one finger state a frame, and the
 * lookup from name to kind to policy object. Drag and Tap append to the queue and Next takes from
 * its front, so gestures planned back to back play in order.
 */
#include "app/bot/BotPolicy.h"

#include "app/bot/CarefulPolicy.h"
#include "app/bot/HumanPolicy.h"
#include "app/bot/RandomPolicy.h"

namespace gloop::bot {

Finger Gesture::Next() {
  if (steps_.empty()) return {};
  Finger f = steps_.front();
  steps_.pop_front();
  return f;
}

// With moveFrames 4 the finger touches at `from`, then stands at 0.25, 0.5, 0.75 and 1 of the way.
// With 0 the loop is skipped, so nothing divides by zero.
void Gesture::Drag(Vec2 from, Vec2 to, int moveFrames, int holdFrames) {
  steps_.push_back({true, from});
  for (int i = 1; i <= moveFrames; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(moveFrames);
    steps_.push_back({true, from + (to - from) * t});
  }
  for (int i = 0; i < holdFrames; ++i) steps_.push_back({true, to});
  steps_.push_back({});
}

void Gesture::Tap(Vec2 at, int frames) {
  for (int i = 0; i < frames; ++i) steps_.push_back({true, at});
  steps_.push_back({});
}

bool ParsePolicy(const std::string& name, PolicyKind& kind) {
  if (name == "careful") {
    kind = PolicyKind::careful;
  } else if (name == "random") {
    kind = PolicyKind::random;
  } else if (name == "human") {
    kind = PolicyKind::human;
  } else {
    return false;
  }
  return true;
}

const char* PolicyName(PolicyKind kind) {
  switch (kind) {
    case PolicyKind::careful:
      return "careful";
    case PolicyKind::human:
      return "human";
    case PolicyKind::random:
      break;
  }
  return "random";
}

// Only the human policy uses the traits, and the careful one takes no seed.
std::unique_ptr<Policy> MakePolicy(PolicyKind kind, uint32_t seed, const HumanTraits& traits) {
  if (kind == PolicyKind::careful) return std::make_unique<CarefulPolicy>();
  if (kind == PolicyKind::human) return std::make_unique<HumanPolicy>(seed, traits);
  return std::make_unique<RandomPolicy>(seed);
}

}  // namespace gloop::bot
