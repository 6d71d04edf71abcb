#include "scenes/GameArt.h"

#include <cmath>
#include <vector>

namespace gloop {

namespace {

// The slime: a round body in its colour; its gloss, eyes and smile untinted on top.
PictureRecipe Slime() {
  PictureRecipe p;
  p.tinted = {RoundBody(0.28f)};
  p.overlay = Gloss(0.55f);
  const Color eye{0.07f, 0.07f, 0.11f, 1};
  for (float side : {-1.0f, 1.0f}) {
    const Vec2 centre{side * 0.3f, 0.1f};
    p.overlay.push_back(EllipseShape(centre, {0.11f, 0.16f}, eye));
    p.overlay.push_back(CircleShape({centre.x + 0.035f, centre.y + 0.06f}, 0.04f, Grey(1, 0.9f)));
  }
  // A small smile: the lower half of a thin ring.
  Shape smile = RingShape({0, -0.02f}, 0.2f, 0.03f, eye);
  smile.below = -0.06f;
  p.overlay.push_back(smile);
  return p;
}

// A pellet and the tail's ball: round bodies with a gloss.
PictureRecipe GlossyBall(float gloss) {
  PictureRecipe p;
  p.tinted = {RoundBody(0.28f)};
  p.overlay = Gloss(gloss);
  return p;
}

// The cut stone of a gem, half diagonals `half`: a bright table in the middle, a lit upper-left
// and a shaded lower-right.
std::vector<Shape> Stone(Vec2 half) {
  Shape stone = RhombusShape({0, 0}, half, Grey(1));
  stone.shade.kind = Shade::Kind::Facets;
  stone.shade.facets[0] = 0.86f;
  stone.shade.facets[1] = 0.7f;
  stone.shade.facets[2] = 1.0f;
  stone.shade.facets[3] = 0.9f;
  return {stone, RhombusShape({0, 0}, half * 0.45f, Grey(1))};
}

// A four-pointed sparkle of arm length `arm`.
std::vector<Shape> Sparkle(Vec2 at, float arm, float alpha) {
  return {RhombusShape(at, {arm * 0.35f, arm}, Grey(1, alpha)), RhombusShape(at, {arm, arm * 0.35f}, Grey(1, alpha))};
}

// A gem in the course: the stone in its own light, which spills well past it so it reads as lit
// on any background, a sparkle on its upper left.
PictureRecipe Gem() {
  PictureRecipe p;
  p.reach = 1.8f;
  p.tinted = {HaloShape({0, 0}, 0.6f, 1.2f, Grey(1, 0.8f))};
  for (const Shape& s : Stone({0.78f, 1})) p.tinted.push_back(s);
  p.overlay = Sparkle({-0.25f, 0.3f}, 0.2f, 0.8f);
  return p;
}

// The wallet's gem: the same stone with a dark edge, so it stands out crisply at a corner of the
// screen, a tighter glow and a second glint.
PictureRecipe GemIcon() {
  PictureRecipe p;
  p.reach = 1.5f;
  p.tinted = {HaloShape({0, 0}, 0.6f, 0.9f, Grey(1, 0.6f)), RhombusShape({0, 0}, {0.8f, 1.02f}, Grey(0.25f))};
  for (const Shape& s : Stone({0.72f, 0.93f})) p.tinted.push_back(s);
  p.overlay = Sparkle({-0.22f, 0.3f}, 0.22f, 0.9f);
  for (const Shape& s : Sparkle({0.3f, -0.35f}, 0.1f, 0.6f)) p.overlay.push_back(s);
  return p;
}

PictureRecipe Bar() {
  PictureRecipe p;
  p.tinted = {Capsule(1, 0.22f)};
  p.overlay = {CapsuleGloss(0.32f)};
  p.keepsShape = true;
  return p;
}

// The gold ring: a thin band, lit from above, around a faint glass, in a soft light along the
// band that spills both ways.
PictureRecipe Ring() {
  Shape band = RingShape({0, 0}, 1, 0.08f, Grey(0.8f));
  band.minWidthPixels = 1.5f;
  band.inside = Grey(1, 0.1f);
  band.shade = {.kind = Shade::Kind::Vertical, .from = -1, .to = 1, .change = 0.2f};
  PictureRecipe p;
  p.reach = 1.5f;
  p.tinted = {HaloShape({0, 0}, 0.92f, 0.55f, Grey(1, 0.65f)), band};
  return p;
}

// A particle: a solid core in a light of its own that fades out towards the edge, so confetti
// and sparks look lit.
PictureRecipe Dot() {
  Shape core = CircleShape({0, 0}, 0.5f, Grey(1));
  core.margin = {0, 0};
  core.shade = {.kind = Shade::Kind::Radial, .from = 0.35f, .to = 0.5f, .change = -0.3f, .onAlpha = true};
  PictureRecipe p;
  p.tinted = {HaloShape({0, 0}, 0.3f, 0.7f, Grey(1, 0.7f)), core};
  return p;
}

// The slime bursting: a blob with five lobes and a few drops flung off it.
PictureRecipe Splash() {
  Shape blob = CircleShape({0, 0}, 0.58f, Grey(1));
  blob.kind = Shape::Kind::Lobes;
  blob.lobes = 5;
  blob.width = 0.16f;
  blob.shade = {.kind = Shade::Kind::Radial, .from = 0.3f, .to = 0.62f, .change = -0.2f};
  PictureRecipe p;
  p.tinted = {blob};
  for (int i = 0; i < 5; ++i) {
    float a = 0.63f + static_cast<float>(i) * 1.2566f;
    float d = 0.78f + 0.08f * static_cast<float>(i % 2);
    float s = 0.09f + 0.03f * static_cast<float>(i % 3);
    p.tinted.push_back(CircleShape({d * std::cos(a), d * std::sin(a)}, s, Grey(1)));
  }
  return p;
}

// The tail's band: full length, darker towards its two long edges.
PictureRecipe TailBand() {
  Shape band = RoundBoxShape(0, Grey(1));
  band.kind = Shape::Kind::Box;
  band.margin = {0, 0.5f};
  band.shade = {.kind = Shade::Kind::VerticalMirrored, .from = 0.2f, .to = 1, .change = -0.2f};
  PictureRecipe p;
  p.tinted = {band};
  return p;
}

// A side wall: a rounded slab with a lit inner edge facing the play field on both sides.
PictureRecipe Border() {
  Shape edge = RoundBoxShape(0.5f, Grey(1));
  edge.inset = 0.18f;
  edge.minInsetPixels = 1;
  PictureRecipe p;
  p.tinted = {RoundBoxShape(0.5f, Grey(0.78f)), edge};
  p.keepsShape = true;
  return p;
}

}  // namespace

void RegisterGameArt(PictureLibrary& library) {
  library.Add("slime", Slime());
  library.Add("pellet", GlossyBall(0.6f));
  library.Add("tailBall", GlossyBall(0.4f));
  library.Add("gem", Gem());
  library.Add("gemIcon", GemIcon());
  library.Add("bar", Bar());
  library.Add("ring", Ring());
  library.Add("dot", Dot());
  library.Add("splash", Splash());
  library.Add("tailBand", TailBand());
  library.Add("border", Border());
}

}  // namespace gloop
