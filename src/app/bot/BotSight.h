#pragma once
// What the bot sees of a frame: what a player sees on the screen and nothing more. The slime,
// the rows on screen with their openings and rings, the pellets on screen, the hints and the
// controls. It is read from the world after a frame and changes nothing; rows above the top of
// the screen and the course's random numbers stay out of it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace gloop {

class World;
class SlimeControl;
class BarControl;
class PelletControl;
class TailControl;
class Tutorial;

namespace bot {

/// One bar row on screen, in world units.
struct RowSight {
  float y = 0;
  /// No bar within the slime's reach: nothing to hang on.
  bool empty = false;
  /// Bars from wall to wall.
  bool solid = false;
  /// The opening lies between the inner ends of the two bars (a row with an opening only).
  float openLeft = 0, openRight = 0;
  /// A ring that would still throw a flying slime up.
  bool ring = false;
  float ringX = 0;
  bool operator==(const RowSight&) const = default;
};

/// A pellet or gem on screen, world units.
struct PelletSight {
  Vec2 at;
  bool gem = false;
  bool operator==(const PelletSight&) const = default;
};

/// A control on screen: its rectangle's centre in screen pixels.
struct ControlSight {
  bool shown = false;
  Vec2 centre;
  bool operator==(const ControlSight&) const = default;
};

struct Sight {
  /// Which scene is up: 0 logo, 1 prompt, 2 game, 3 shop.
  int scene = -1;
  /// The duration of the last frame, seconds.
  float dt = 0;

  // ---- the game scene
  bool slimeShown = false;
  /// The slime's centre, world units, and its size (1 at the start of a run).
  Vec2 slime;
  float size = 1;
  /// Hanging from its row (swinging or still), flying, held still (a freeze before a death, the
  /// tutorial or the pause), or dead. Neither hanging nor flying: in the player's hand.
  bool hanging = false, flying = false, held = false, dead = false;
  /// The tail still ties the slime to its row: a tap does nothing yet.
  bool tailOn = false;
  /// Where the tail ties the slime to its bar: the point a pull stretches it from.
  Vec2 anchor;
  /// The height the course has scrolled to (world y of the rows' frame); rows jump by one row
  /// spacing at a time as they come round, so only its changes within a row mean motion.
  float course = 0;
  /// The course is still easing a caught row onto the row line.
  bool courseEasing = false;
  /// What the camera shows, world units.
  float viewBottom = 0, viewTop = 0;
  /// Rows and pellets on screen, bottom first.
  std::vector<RowSight> rows;
  std::vector<PelletSight> pellets;

  // ---- hints and controls
  bool dragHint = false, tapHint = false;
  ControlSight promptYes;
  ControlSight offerYes, offerNo;
  bool operator==(const Sight&) const = default;
};

/// Reads what is on screen after each frame. Finding the slime, the rows, the pellets, the tail
/// and the tutorial means asking every object of the scene for each of them, which costs more
/// than the rest of a frame of play: the eyes keep what they found until an object or a
/// component is made or freed, and look afresh then.
class Eyes {
 public:
  /// What is on screen after the last frame.
  Sight Look(World& world);

 private:
  void Search(World& world);

  const World* world_ = nullptr;
  uint64_t shape_ = 0;
  const SlimeControl* slime_ = nullptr;
  const BarControl* bars_ = nullptr;
  const PelletControl* pellets_ = nullptr;
  const TailControl* tail_ = nullptr;
  const Tutorial* tutorial_ = nullptr;
};

/// The control at `path` (object names from the scene's root), when it is shown and takes presses.
ControlSight SeeControl(World& world, const char* path);

/// A world point of the gameplay plane to a screen pixel, through the main camera.
Vec2 ToScreen(World& world, Vec2 worldPoint);

}  // namespace bot
}  // namespace gloop
