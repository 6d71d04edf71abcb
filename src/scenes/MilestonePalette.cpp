#include "scenes/MilestonePalette.h"

#include <algorithm>
#include <cmath>

namespace gloop {

namespace {
// Hues nearer than this read as one colour on a dark field; a colour this grey has no hue.
constexpr float kFamilyDegrees = 45;
constexpr float kLeastSaturation = 0.25f;
}  // namespace

Hue HueOf(Color c) {
  const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
  if (hi <= 0) return {};
  const float span = hi - lo;
  Hue h;
  h.saturation = span / hi;
  if (span <= 0) return h;
  float d;
  if (hi == c.r)
    d = std::fmod((c.g - c.b) / span + 6, 6.0f);
  else if (hi == c.g)
    d = (c.b - c.r) / span + 2;
  else
    d = (c.r - c.g) / span + 4;
  h.degrees = d * 60;
  return h;
}

float HueDistance(float a, float b) {
  const float d = std::fabs(a - b);
  return std::min(d, 360 - d);
}

bool SameFamily(Color a, Color b) {
  const Hue x = HueOf(a), y = HueOf(b);
  return x.saturation >= kLeastSaturation && y.saturation >= kLeastSaturation &&
         HueDistance(x.degrees, y.degrees) < kFamilyDegrees;
}

std::vector<Color> MilestonePaletteFor(Color slime, const std::vector<Color>& base) {
  std::vector<Color> out;
  const float own = HueOf(slime).degrees;
  for (size_t k = 0; k < base.size(); ++k) {
    const Color& c = base[k];
    if (!SameFamily(c, slime)) {
      out.push_back(c);
      continue;
    }
    const Color* pick = nullptr;
    float far = -1;
    for (const Color& other : base) {
      // Not the colour the field already has, nor the one the next milestone brings.
      if (SameFamily(other, slime) || (!out.empty() && other == out.back()) ||
          (k + 1 < base.size() && other == base[k + 1]))
        continue;
      const float d = HueDistance(HueOf(other).degrees, own);
      if (d > far) {
        far = d;
        pick = &other;
      }
    }
    // A palette all of the slime's family has nothing to swap in: it stays as it is.
    out.push_back(pick ? *pick : c);
  }
  return out;
}

}  // namespace gloop
