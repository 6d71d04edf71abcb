#pragma once
// How the bot plays the game scene: a policy looks at what is on screen each frame and says
// where its finger is. It sees only a `Sight`; its own random numbers come from its own seeded
// generator, never from the world's.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "app/bot/BotSight.h"
#include "platform/Math.h"

namespace gloop::bot {

/// The bot presses a control as a finger does: down on it for this many frames, then up.
inline constexpr int kPressFrames = 3;
/// A catching tap: the finger goes down at this world height for this many frames.
inline constexpr float kTapY = -1.0f;
inline constexpr int kTapFrames = 3;

/// The finger in one frame: lifted, or down on a world point of the gameplay plane.
struct Finger {
  bool down = false;
  Vec2 at;
};

/// A gesture planned ahead: the finger of each coming frame.
class Gesture {
 public:
  bool done() const { return steps_.empty(); }
  /// The finger for this frame; lifted once the gesture is over.
  Finger Next();
  /// Finger down at `from`, moved evenly to `to` over `moveFrames`, held `holdFrames`, lifted.
  void Drag(Vec2 from, Vec2 to, int moveFrames, int holdFrames);
  /// Finger down at `at` for `frames`, then lifted for a frame.
  void Tap(Vec2 at, int frames);
  void Clear() { steps_.clear(); }

 private:
  std::deque<Finger> steps_;
};

class Policy {
 public:
  virtual ~Policy() = default;
  /// Where the finger is in the coming frame, given what the last frame showed. Called once a
  /// frame while the game scene plays (not while a menu of the bot's harness answers).
  virtual Finger Play(const Sight& sight) = 0;
};

enum class PolicyKind { careful, random, human };

struct HumanTraits;

/// "careful", "random" or "human"; false for any other name.
bool ParsePolicy(const std::string& name, PolicyKind& kind);
const char* PolicyName(PolicyKind kind);
/// A fresh policy with its own generator seeded by `seed`; a human one errs as `traits` say.
std::unique_ptr<Policy> MakePolicy(PolicyKind kind, uint32_t seed, const HumanTraits& traits);

}  // namespace gloop::bot
