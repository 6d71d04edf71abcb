#include "app/bot/RandomPolicy.h"

namespace gloop::bot {

namespace {

// Up to a second and a half between gestures, and up to half a second of moving the finger.
constexpr int kLongestWait = 90;
constexpr int kLongestMove = 30;
// Where the finger goes down: across the field, below the top band where the slime listens.
constexpr float kReachX = 3.0f, kHighestY = 1.5f;
// How far it may move: sideways either way, mostly down.
constexpr float kMoveX = 3.0f, kMoveDown = 3.5f, kMoveUp = 1.0f;

}  // namespace

Finger RandomPolicy::Play(const Sight& s) {
  if (!gesture_.done()) return gesture_.Next();
  if (wait_ < 0) wait_ = random_.RangeInclusive(0, kLongestWait);
  if (wait_-- > 0) return {};
  wait_ = -1;
  const Vec2 from{random_.Range(-kReachX, kReachX), random_.Range(s.viewBottom + 0.5f, kHighestY)};
  const Vec2 to = from + Vec2{random_.Range(-kMoveX, kMoveX), random_.Range(-kMoveDown, kMoveUp)};
  gesture_.Drag(from, to, random_.RangeInclusive(0, kLongestMove), random_.RangeInclusive(0, 10));
  return gesture_.Next();
}

}  // namespace gloop::bot
