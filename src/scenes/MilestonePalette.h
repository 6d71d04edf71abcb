#pragma once
// The colours the milestones turn the field to, chosen against the slime's own colour: the bars
// take seven times the background's colour, so a milestone in the slime's colour family would
// hide the slime among bars of its own hue.
#include <vector>

#include "platform/Math.h"

namespace gloop {

/// A colour's hue in degrees (0 to 360) and its saturation (0 to 1), brightness aside.
struct Hue {
  float degrees = 0, saturation = 0;
};
Hue HueOf(Color c);

/// How far apart two hues are around the circle, degrees (0 to 180).
float HueDistance(float a, float b);

/// Two colours are of one family when both are saturated and their hues are near.
bool SameFamily(Color a, Color b);

/// `base`, each colour of the slime's family swapped for the colour of `base` furthest in hue from
/// the slime that differs from the ones before and after it, so a milestone still changes the
/// field.
std::vector<Color> MilestonePaletteFor(Color slime, const std::vector<Color>& base);

}  // namespace gloop
