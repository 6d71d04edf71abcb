// The shop's pictures. A swatch is a little slime in the item's colour, dressed as its tier:
// plain ones glossy, glowing ones in a soft halo, crystal ones cut into facets with sparkles,
// and each patterned one with a pattern of its own.
#include "scenes/ShopArt.h"

#include <cmath>
#include <vector>

namespace gloop {

namespace {

// The swatch slime: a squat blob a little below the middle, so its halo or sparkles fit above.
constexpr Vec2 kBodyCentre{0, -0.08f};
constexpr Vec2 kBodyRadii{0.92f, 0.78f};

Shape Body(float scale) {
  Shape s = EllipseShape(kBodyCentre * scale, kBodyRadii * scale, Grey(1));
  s.shade = {.kind = Shade::Kind::Radial, .from = 0.55f * scale, .to = 0.9f * scale, .change = -0.22f};
  return s;
}

// Eyes and a gloss, drawn untinted over the body and whatever pattern it wears.
std::vector<Shape> Face(float scale) {
  const Color eye{0.07f, 0.07f, 0.11f, 1};
  std::vector<Shape> face;
  face.push_back(EllipseShape(Vec2{-0.36f, 0.36f} * scale, Vec2{0.2f, 0.11f} * scale, Grey(1, 0.5f)));
  for (float side : {-1.0f, 1.0f}) {
    const Vec2 c{side * 0.27f * scale, 0.02f * scale};
    face.push_back(EllipseShape(c, Vec2{0.09f, 0.13f} * scale, eye));
    face.push_back(CircleShape(c + Vec2{0.03f, 0.05f} * scale, 0.035f * scale, Grey(1, 0.9f)));
  }
  return face;
}

// A four-pointed sparkle.
void Sparkle(std::vector<Shape>& out, Vec2 at, float r, float alpha) {
  out.push_back(RhombusShape(at, {r * 0.28f, r}, Grey(1, alpha)));
  out.push_back(RhombusShape(at, {r, r * 0.28f}, Grey(1, alpha)));
}

PictureRecipe Plain() {
  PictureRecipe p;
  p.tinted = {Body(1)};
  p.overlay = Face(1);
  return p;
}

// The halo fades out towards the picture's edge; the body sits inside it.
PictureRecipe Glowing() {
  Shape halo = CircleShape({0, 0}, 1, Grey(1, 0.7f));
  halo.margin = {0, 0};
  halo.shade = {.kind = Shade::Kind::Radial, .from = 0.4f, .to = 1, .change = -0.7f, .onAlpha = true};
  PictureRecipe p;
  p.tinted = {halo, Body(0.72f)};
  p.overlay = Face(0.72f);
  p.overlay.push_back(CircleShape({0, -0.06f}, 0.3f, Grey(1, 0.18f)));
  return p;
}

PictureRecipe Crystal() {
  Shape cut = Body(0.9f);
  cut.kind = Shape::Kind::Rhombus;
  cut.size = {0.86f, 0.86f};
  cut.centre = {0, -0.04f};
  cut.shade = {};
  cut.shade.kind = Shade::Kind::Facets;
  cut.shade.facets[0] = 0.62f;
  cut.shade.facets[1] = 0.48f;
  cut.shade.facets[2] = 1.0f;
  cut.shade.facets[3] = 0.8f;
  Shape table = RhombusShape({0, -0.04f}, {0.4f, 0.4f}, Grey(1));
  table.shade.kind = Shade::Kind::Facets;
  table.shade.facets[0] = 0.85f;
  table.shade.facets[1] = 0.75f;
  table.shade.facets[2] = 1.05f;
  table.shade.facets[3] = 0.95f;
  PictureRecipe p;
  p.tinted = {cut, table};
  p.overlay = Face(0.62f);
  Sparkle(p.overlay, {-0.52f, 0.56f}, 0.22f, 0.95f);
  Sparkle(p.overlay, {0.62f, 0.3f}, 0.14f, 0.85f);
  Sparkle(p.overlay, {0.4f, -0.66f}, 0.1f, 0.75f);
  return p;
}

PictureRecipe Patterned(std::vector<Shape> pattern) {
  PictureRecipe p = Plain();
  std::vector<Shape> overlay = std::move(pattern);
  for (const Shape& s : p.overlay) overlay.push_back(s);
  p.overlay = std::move(overlay);
  return p;
}

std::vector<Shape> Spots() {
  const Color spot = Grey(0.15f, 0.32f);
  return {CircleShape({-0.55f, -0.3f}, 0.14f, spot), CircleShape({0.05f, -0.5f}, 0.17f, spot),
          CircleShape({0.58f, -0.22f}, 0.12f, spot), CircleShape({0.42f, 0.36f}, 0.1f, spot),
          CircleShape({-0.1f, 0.48f}, 0.09f, spot),  CircleShape({-0.66f, 0.14f}, 0.08f, spot)};
}

// Bands across the body, each as wide as the body is at its height.
std::vector<Shape> Stripes() {
  std::vector<Shape> out;
  for (float y : {0.42f, 0.14f, -0.16f, -0.46f}) {
    const float dy = (y - kBodyCentre.y) / kBodyRadii.y;
    const float half = 0.88f * kBodyRadii.x * std::sqrt(1 - dy * dy);
    out.push_back(EllipseShape({0, y}, {half, 0.07f}, Grey(1, 0.42f)));
  }
  return out;
}

std::vector<Shape> Stars() {
  std::vector<Shape> out;
  Sparkle(out, {-0.5f, -0.32f}, 0.16f, 0.9f);
  Sparkle(out, {0.5f, 0.32f}, 0.13f, 0.85f);
  Sparkle(out, {0.36f, -0.48f}, 0.1f, 0.8f);
  Sparkle(out, {-0.12f, 0.5f}, 0.09f, 0.8f);
  for (Vec2 at : {Vec2{0.05f, -0.56f}, Vec2{-0.62f, 0.16f}, Vec2{0.68f, -0.08f}})
    out.push_back(CircleShape(at, 0.03f, Grey(1, 0.85f)));
  return out;
}

// Diamonds in a lattice: a harlequin check.
std::vector<Shape> Checks() {
  std::vector<Shape> out;
  const Color light = Grey(1, 0.3f);
  for (int row = -2; row <= 2; ++row)
    for (int col = -2; col <= 2; ++col) {
      if ((row + col) % 2 != 0) continue;
      const Vec2 at{0.3f * static_cast<float>(col), kBodyCentre.y + 0.26f * static_cast<float>(row)};
      const float dx = at.x / kBodyRadii.x, dy = (at.y - kBodyCentre.y) / kBodyRadii.y;
      if (dx * dx + dy * dy > 0.62f) continue;
      out.push_back(RhombusShape(at, {0.15f, 0.13f}, light));
    }
  return out;
}

// Rings stepping inward and aside: a spiral's turns.
std::vector<Shape> Swirl() {
  const Color line = Grey(1, 0.4f);
  return {RingShape({0.06f, -0.1f}, 0.62f, 0.05f, line), RingShape({-0.02f, -0.06f}, 0.42f, 0.05f, line),
          RingShape({0.04f, -0.1f}, 0.22f, 0.05f, line), CircleShape({0, -0.08f}, 0.06f, line)};
}

PictureRecipe Silhouette() {
  PictureRecipe p;
  Shape s = Body(1);
  s.shade = {};
  p.tinted = {s};
  return p;
}

PictureRecipe Tile() {
  Shape box = RoundBoxShape(0.22f, Grey(1));
  box.shade = {.kind = Shade::Kind::Vertical, .from = 0.2f, .to = -1, .change = -0.12f};
  PictureRecipe p;
  p.tinted = {box};
  p.keepsShape = true;
  return p;
}

// A frame: the gold box, its inside filled with a lit tile colour so it reads as a lit tile.
PictureRecipe Marker() {
  Shape inside = RoundBoxShape(0.18f, {0.2f, 0.22f, 0.35f, 1});
  inside.inset = 0.09f;
  inside.minInsetPixels = 3;
  PictureRecipe p;
  p.tinted = {RoundBoxShape(0.22f, Grey(1))};
  p.overlay = {inside};
  p.keepsShape = true;
  return p;
}

PictureRecipe Pill() {
  PictureRecipe p;
  p.tinted = {Capsule(1, 0.2f)};
  p.overlay = {CapsuleGloss(0.2f)};
  p.keepsShape = true;
  return p;
}

PictureRecipe Panel() {
  Shape face = RoundBoxShape(0.1f, Grey(1));
  face.inset = 0.02f;
  face.minInsetPixels = 3;
  PictureRecipe p;
  p.tinted = {RoundBoxShape(0.1f, Grey(1.6f)), face};
  p.keepsShape = true;
  return p;
}

PictureRecipe Flat() {
  Shape box = RoundBoxShape(0, Grey(1));
  box.kind = Shape::Kind::Box;
  box.margin = {0, 0};
  PictureRecipe p;
  p.tinted = {box};
  return p;
}

// The unlock burst: a bright star in a ring over a soft flash.
PictureRecipe Burst() {
  Shape flash = CircleShape({0, 0}, 0.9f, Grey(1, 0.6f));
  flash.shade = {.kind = Shade::Kind::Radial, .from = 0.1f, .to = 0.9f, .change = -0.6f, .onAlpha = true};
  PictureRecipe p;
  p.tinted = {flash, RingShape({0, 0}, 0.75f, 0.04f, Grey(1, 0.9f))};
  Sparkle(p.tinted, {0, 0}, 0.6f, 1);
  Sparkle(p.tinted, {0.52f, 0.52f}, 0.12f, 0.9f);
  Sparkle(p.tinted, {-0.5f, -0.46f}, 0.1f, 0.9f);
  return p;
}

}  // namespace

void RegisterShopArt(PictureLibrary& library) {
  library.Add("swatchPlain", Plain());
  library.Add("swatchGlowing", Glowing());
  library.Add("swatchCrystal", Crystal());
  library.Add("swatchSpotted", Patterned(Spots()));
  library.Add("swatchStriped", Patterned(Stripes()));
  library.Add("swatchStarry", Patterned(Stars()));
  library.Add("swatchChecked", Patterned(Checks()));
  library.Add("swatchSwirl", Patterned(Swirl()));
  library.Add("swatchLocked", Silhouette());
  library.Add("shopTile", Tile());
  library.Add("shopMarker", Marker());
  library.Add("shopPill", Pill());
  library.Add("shopPanel", Panel());
  library.Add("shopFlat", Flat());
  library.Add("shopBurst", Burst());
}

}  // namespace gloop
