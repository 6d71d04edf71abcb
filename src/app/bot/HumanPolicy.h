#pragma once
// A human player: it sees what the careful player sees and wants what it wants, but its hands
// and eyes are a person's. It waits a reaction time before each pull, pulls a little more or
// less than it meant and a little off its aim, now and then lets go early, and taps for the
// middle of the moment the slime is level with the row it wants, a little early or late. Its
// errors come from its own seeded generator, so its runs replay like every other.
#include <cstdint>
#include <string>

#include "app/bot/CarefulPolicy.h"
#include "platform/Random.h"

namespace gloop::bot {

/// How a player's hands and eyes err.
struct HumanTraits {
  /// Seconds between the slime hanging still and the finger going down, drawn evenly.
  float reactMin = 0.25f, reactMax = 0.6f;
  /// Spread (standard deviation) of a tap around the middle of the moment it aims for, s.
  float tap = 0.04f;
  /// Spread of the pull's length, as a share of the pull meant.
  float pull = 0.1f;
  /// Spread of the pull's direction, radians.
  float aim = 0.05f;
  /// Odds that a pull is let go early, at 40 to 85 % of the length meant.
  float hesitate = 0.04f;
  /// Odds that a tap comes late, by a further 0.1 to 0.3 s.
  float late = 0.05f;
  /// Above 0: a blind rhythm tapper that sees nothing of the course, pulls in full straight down
  /// and taps this many seconds after each release.
  float blind = 0;
};

/// "novice", "practiced" or "skilled"; false for any other name.
bool ParseSkill(const std::string& name, HumanTraits& traits);
/// KEY=VALUE pairs, comma-separated, over `traits`: react=MIN-MAX, tap, pull, aim, hesitate,
/// late, blind. False, naming the fault in `error`, on an unknown key or a value out of range.
bool ParseTraits(const std::string& text, HumanTraits& traits, std::string& error);

class HumanPolicy : public CarefulPolicy {
 public:
  HumanPolicy(uint32_t seed, const HumanTraits& traits) : traits_(traits), random_(seed) {}
  Finger Play(const Sight& sight) override;

  /// The moment a tap would catch on the highest row on screen the flight reaches over a bar:
  /// when it begins, its middle and its end, seconds from now (begun already when `start` is 0).
  struct Moment {
    bool found = false;
    float start = 0, middle = 0, end = 0;
  };
  /// `tailOn`: the slime has not risen above the row line yet, and no tap counts until it has.
  static Moment CatchMoment(const Sight& s, Vec2 speed, bool tailOn);

 private:
  float Gauss(float sigma);
  Finger Blind(const Sight& s);
  Finger Tap();

  HumanTraits traits_;
  Random random_;
  // Game time seen so far, seconds.
  double now_ = 0;
  // The tutorial's hints are followed as the careful player follows them.
  bool tutorial_ = false;
  // The coming pull: when the finger goes down.
  bool pullPlanned_ = false;
  double pullAt_ = 0;
  // The flight's tap: the moment aimed for and the error this flight's tap makes.
  bool flying_ = false, aimed_ = false;
  double tapAt_ = 0;
  float tapError_ = 0;
  // The blind tapper's last release.
  double releasedAt_ = 0;
  bool released_ = false;
};

}  // namespace gloop::bot
