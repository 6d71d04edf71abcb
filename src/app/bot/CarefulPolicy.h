#pragma once
// The careful player: it waits for the slime to hang still, picks the row it wants among the
// rows on screen and a pull that throws the slime just past it (through a pellet or a ring where
// one is in reach), and in flight taps when the slime is level with a row and over a bar, unless
// a higher row it can still reach is worth waiting for.
#include "app/bot/BotPolicy.h"

namespace gloop::bot {

class CarefulPolicy : public Policy {
 public:
  Finger Play(const Sight& sight) override;

  /// A throw as a player reckons it, from the game's tuning: where the slime is, its speed
  /// (world units per second) and its size.
  struct Flight {
    Vec2 at, v;
    float size = 1;
  };
  /// One frame of `dt` seconds of a flight: the slower climb, gravity, the loss of size and
  /// the side walls.
  static void Advance(Flight& f, float dt);
  /// The speed a release with `stretch` (hanging point minus slime, world units) throws at.
  static Vec2 LaunchSpeed(Vec2 stretch);
  /// Whether a slime of `size` at `x` hangs on `row`, with `margin` world units to spare.
  static bool Catchable(float x, const RowSight& row, float size, float margin);
  /// How far the finger must travel for the slime to be pulled `pull` from its hanging point:
  /// past the stretch's soft limit the slime lags ever more behind the finger.
  static float FingerTravel(float pull);

 protected:
  struct Plan {
    Vec2 stretch;
    float value = -1e9f;
  };
  Plan Choose(const Sight& s) const;
  /// The pull it would make now: the best plan's, or a full straight pull when none catches.
  Vec2 ChooseStretch(const Sight& s) const;
  /// The slime hangs still on a row that has settled: time to pull.
  bool ReadyToPull(const Sight& s) const;
  float Judge(const Sight& s, Vec2 attach, Vec2 stretch, const RowSight& target) const;
  bool ShouldTap(const Sight& s) const;
  void Track(const Sight& s);
  /// Plans the drag that pulls the hanging slime by `stretch` (hanging point minus slime).
  void Pull(const Sight& s, Vec2 stretch);

  Gesture gesture_;
  // Motion seen between the last two frames: the slime's height on the course and x.
  bool seen_ = false;
  float lastHeight_ = 0, lastX_ = 0;
  Vec2 speed_;
  bool speedKnown_ = false;
  int stillFrames_ = 0;
  Vec2 lastSlime_;
  // A first run's hints are followed: after the drag the tap waits for the tap hint.
  bool followingHints_ = false;
  int hintTapWait_ = 0;
};

}  // namespace gloop::bot
