#pragma once
// The slime's feel on its bar: numbers the scene gives the slime controller.

namespace gloop {

/// How the slime feels on its bar and against the walls: its hanging spring, its squashes, how
/// near the walls it goes and how forgiving a catch is. Scene data, all of it (`slimeFeel` with the scene's numbers).
struct SlimeFeel {
  /// The hanging spring, per 1/70 s: the share of the way to the hanging point added to the
  /// speed, and the share of the speed kept.
  float swingPull = 0;
  float swingDamping = 0;
  /// The share of its sideways speed a hanging slime keeps, turned back, when it swings into a wall.
  float swingWallBounce = 0;
  /// How far from the wall limit its centre stays, in sizes: hanging, and pulled or flying.
  float hangingWallMargin = 0;
  float movingWallMargin = 0;
  /// Squashes are given in shares of size × `squashShare`: the tall one of a launch (also the
  /// most a wall impact gives), the flat one of a grab and of a freeze; a wall impact's is its
  /// sideways speed × `impactSquash` × `impactShare`.
  float squashShare = 0;
  float launchSquash = 0;
  float grabSquash = 0;
  float impactSquash = 0;
  float impactShare = 0;
  /// How far past half its size from a row's line a tap still catches the row.
  float catchReach = 0;
};

}  // namespace gloop
