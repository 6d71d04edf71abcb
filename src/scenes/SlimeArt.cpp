#include "scenes/SlimeArt.h"

#include <cmath>
#include <iterator>

#include "scenes/GameSceneColorsData.h"

namespace gloop {

namespace {

namespace data = game_scene_colors;
namespace cat = slime_catalogue;

Color Mix(Color a, Color b, float t) { return a * (1 - t) + b * t; }

Shape Faceted(Vec2 centre, Vec2 half, Color hue) {
  Shape stone = RhombusShape(centre, half, hue);
  stone.shade.kind = Shade::Kind::Facets;
  // Lit from the upper left, like the gems: the lower right facet darkest.
  stone.shade.facets[0] = 0.72f;
  stone.shade.facets[1] = 0.5f;
  stone.shade.facets[2] = 1.0f;
  stone.shade.facets[3] = 0.84f;
  return stone;
}

std::vector<Shape> Glint(Vec2 centre, float length, Color color) {
  return {RhombusShape(centre, {length * 0.22f, length}, color), RhombusShape(centre, {length, length * 0.22f}, color)};
}

// A cluster of three cut shards in the crystal's own colour, drawn untinted by the slime so each
// crystal keeps its stone's colour; a glint on the tallest.
PictureRecipe Crystal(Color hue) {
  hue.a = 1;
  // Lighter than the body it grows from, so the stone stands out against a slime of its colour.
  const Color side = Mix(hue, Grey(1), 0.3f), light = Mix(hue, Grey(1), 0.55f);
  PictureRecipe p;
  p.tinted = {Faceted({-0.48f, -0.22f}, {0.22f, 0.55f}, side), Faceted({0.46f, -0.18f}, {0.24f, 0.62f}, side),
              Faceted({0, 0.08f}, {0.3f, 0.88f}, light)};
  // The table of the tall shard: a narrow bright face down its middle.
  p.tinted.push_back(Faceted({0, 0.12f}, {0.1f, 0.6f}, Mix(hue, Grey(1), 0.75f)));
  p.overlay = Glint({-0.12f, 0.5f}, 0.2f, Grey(1, 0.9f));
  return p;
}

// The patterns lie on the slime's round body, in its colour a shade darker (the overlay shares
// the slime's material), with the slime's own face and gloss drawn again on top so the face is
// never covered.
PictureRecipe Pattern(std::vector<Shape> marks, const PictureLibrary& library) {
  PictureRecipe p;
  for (Shape& m : marks) {
    m.within = 0.96f;
    p.tinted.push_back(m);
  }
  if (const PictureRecipe* slime = library.Find("slime"))
    p.overlay.insert(p.overlay.end(), slime->overlay.begin(), slime->overlay.end());
  return p;
}

constexpr float kMarkGrey = 0.64f;

std::vector<Shape> Spots() {
  const float spots[][3] = {{-0.56f, 0.46f, 0.16f}, {0.52f, 0.56f, 0.12f},  {0.68f, -0.18f, 0.15f},
                            {-0.7f, -0.26f, 0.13f}, {0.06f, -0.64f, 0.17f}, {-0.36f, -0.7f, 0.1f},
                            {0.42f, -0.66f, 0.09f}, {0.1f, 0.76f, 0.1f},    {-0.9f, 0.12f, 0.08f}};
  std::vector<Shape> s;
  for (const auto& d : spots) s.push_back(CircleShape({d[0], d[1]}, d[2], Grey(kMarkGrey)));
  return s;
}

// Bands that bow with the body, as if wrapped round it.
std::vector<Shape> Stripes() {
  std::vector<Shape> s;
  const float bend = 3.2f;
  for (float y : {-0.72f, -0.36f, 0.0f, 0.36f, 0.72f})
    s.push_back(RingShape({0, -bend}, bend + y + 0.09f, 0.09f, Grey(kMarkGrey)));
  return s;
}

// Bright stars on a night-coloured body: untinted, so they stay bright whatever the theme.
std::vector<Shape> Stars() {
  const float stars[][3] = {{-0.55f, 0.5f, 0.2f},    {0.6f, 0.45f, 0.15f},  {0.7f, -0.3f, 0.19f},
                            {-0.62f, -0.35f, 0.14f}, {0.02f, -0.68f, 0.2f}, {0.18f, 0.74f, 0.11f},
                            {-0.3f, -0.75f, 0.09f}};
  std::vector<Shape> s;
  const Color star{1, 0.95f, 0.7f, 1};
  for (const auto& d : stars) {
    auto g = Glint({d[0], d[1]}, d[2], star);
    s.insert(s.end(), g.begin(), g.end());
    s.push_back(CircleShape({d[0], d[1]}, d[2] * 0.3f, star));
  }
  return s;
}

// A harlequin check: diamonds corner to corner.
std::vector<Shape> Checks() {
  std::vector<Shape> s;
  const float step = 0.4f;
  for (int i = -3; i <= 3; ++i)
    for (int j = -3; j <= 3; ++j)
      if ((i + j) % 2 == 0)
        s.push_back(RhombusShape({static_cast<float>(i) * step, static_cast<float>(j) * step},
                                 {step * 0.5f, step * 0.5f}, Grey(kMarkGrey + 0.06f)));
  return s;
}

// One arm winding out from the middle twice round, thickening as it goes: a chain of opaque
// dots close enough to read as a stroke.
std::vector<Shape> Swirl() {
  std::vector<Shape> s;
  const int steps = 160;
  const float turns = 4 * kPi;
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / steps, a = t * turns, r = 0.06f + 0.8f * t;
    s.push_back(CircleShape({r * std::cos(a), -0.04f + r * std::sin(a)}, 0.04f + 0.05f * t, Grey(kMarkGrey)));
  }
  return s;
}

PictureRecipe Sparkle() {
  PictureRecipe p;
  p.tinted = Glint({0, 0}, 1, Grey(1));
  p.tinted.push_back(CircleShape({0, 0}, 0.25f, Grey(1)));
  return p;
}

PictureRecipe Shard() {
  PictureRecipe p;
  p.tinted = {Faceted({0, 0}, {0.45f, 1}, Grey(1))};
  return p;
}

// The slime's trail: the particle dot at the trail's strength, so the trail can take the theme
// colour as it is and still be fainter than the slime.
PictureRecipe FaintDot(const PictureLibrary& library) {
  PictureRecipe p;
  if (const PictureRecipe* dot = library.Find("dot")) p = *dot;
  for (auto* layer : {&p.tinted, &p.overlay})
    for (Shape& s : *layer) {
      s.color.a *= data::trailAlpha;
      if (s.shade.onAlpha) s.shade.change *= data::trailAlpha;
    }
  return p;
}

}  // namespace

void RegisterSlimeArt(PictureLibrary& library) {
  for (int i = 0; i < static_cast<int>(std::size(data::crystalPictures)); ++i)
    library.Add(data::crystalPictures[i], Crystal(cat::colours[cat::crystalFirst + i].color));
  library.Add(data::patternPictures[0], Pattern(Spots(), library));
  library.Add(data::patternPictures[1], Pattern(Stripes(), library));
  // The stars are untinted: they go on the overlay layer, under the face.
  PictureRecipe starry = Pattern({}, library);
  auto stars = Stars();
  for (Shape& m : stars) m.within = 0.96f;
  starry.overlay.insert(starry.overlay.begin(), stars.begin(), stars.end());
  library.Add(data::patternPictures[2], starry);
  library.Add(data::patternPictures[3], Pattern(Checks(), library));
  library.Add(data::patternPictures[4], Pattern(Swirl(), library));
  library.Add("sparkle", Sparkle());
  library.Add("crystalShard", Shard());
  library.Add(data::trailPicture, FaintDot(library));
}

}  // namespace gloop
