#pragma once
// The course's geometry: the numbers that the slime, the bar field and the rows all reckon with.
// They live with the game code, not with the scene data, because the code's arithmetic depends
// on them (a row shift moves everything by exactly one row spacing, a catch rounds heights to
// whole rows); a scene must build its rows to them, so its data refers to these names.

namespace gloop::course {

/// Vertical distance between neighbouring bar rows, world units.
inline constexpr float kRowSpacing = 4.0f;
/// One over the row spacing: a height times this counts rows.
inline constexpr float kRowsPerUnit = 1.0f / kRowSpacing;
/// The row line, world y: the slime hangs here once the field has settled and is held here
/// while it climbs, the course scrolling down instead.
inline constexpr float kRowLine = -4.0f;
/// The row (counted from the top, from 0) that lies on the row line when the field height is 0.
inline constexpr int kRowOnLine = 3;
/// Length of a bar, world units: a gap row's left bar stands one bar length left of the opening.
inline constexpr float kBarLength = 6.96f;
/// The side walls: the slime's centre stays within this, less a share of its size, of x = 0.
inline constexpr float kWallLimit = 3.377f;

}  // namespace gloop::course
