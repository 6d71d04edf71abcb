/*
 * Turns a picture name, a pixel size and a layer into straight-alpha 8-bit pixels. Rasterize picks
 * a painter by name, the painter makes Fill calls on one float Canvas, and Image turns the result
 * into bytes. A Fill pairs a distance function, which decides where to paint, with a colour or
 * colour function, and each fill lands over the earlier ones, so the order of calls within a
 * painter is part of the picture. Painters size their shapes from the canvas's half extents, so
 * one recipe serves every size.
 */
#include "platform/sdl/ShapeRasterizer.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace gloop {

namespace {

using Layer = ShapeRasterizer::Layer;

struct P {
  float x, y;
};
inline float Len(P p) { return std::sqrt(p.x * p.x + p.y * p.y); }
inline float Clamp(float v, float a, float b) { return v < a ? a : (v > b ? b : v); }
// The edges may run downwards too, as in Capsule: with a = -3, b = -10 and v = -6.5, t is 0.5 and
// so is the result.
inline float Smooth(float a, float b, float v) {
  float t = Clamp((v - a) / (b - a), 0, 1);
  return t * t * (3 - 2 * t);
}

// Distances are in pixels, negative inside.
float Circle(P p, P c, float r) { return Len({p.x - c.x, p.y - c.y}) - r; }
// Scales the point so the ellipse becomes a unit circle, then scales back by the shorter radius.
// This is an approximation: with radii 24 and 14, a point 1 px beyond the long end measures about
// 0.58, so the rim is softer there.
float Ellipse(P p, P c, float rx, float ry) {
  P q{(p.x - c.x) / rx, (p.y - c.y) / ry};
  return (Len(q) - 1) * std::min(rx, ry);
}
// The box is centred on the origin; callers shift `p` to place it. The radius is capped at the
// shorter half extent, where the box becomes a capsule.
float RoundBox(P p, float hw, float hh, float r) {
  r = std::min({r, hw, hh});
  float qx = std::fabs(p.x) - hw + r, qy = std::fabs(p.y) - hh + r;
  // The first term measures outside the corner centres, the second inside them. With hw = 10, hh =
  // 5 and r = 2, the centre gives 0 - 3 - 2 = -5, the distance to the nearest side.
  return Len({std::max(qx, 0.0f), std::max(qy, 0.0f)}) + std::min(std::max(qx, qy), 0.0f) - r;
}
// Folds the point into the first quadrant, so one edge stands for all four. `h` is the nearest
// place on that edge, from -1 at the side tip (bx, 0) to 1 at the top tip (0, by), and `s` is
// negative on the centre's side of it.
float Rhombus(P p, float bx, float by) {
  p = {std::fabs(p.x), std::fabs(p.y)};
  float ndot = (bx - 2 * p.x) * bx - (by - 2 * p.y) * by;
  float h = Clamp(ndot / (bx * bx + by * by), -1, 1);
  float d = Len({p.x - 0.5f * bx * (1 - h), p.y - 0.5f * by * (1 + h)});
  float s = p.x * by + p.y * bx - bx * by;
  return s < 0 ? -d : d;
}

struct Rgba {
  float r, g, b, a;
};

// A float canvas composited front-to-back in straight alpha "over" order, origin at the
// centre, y up.
class Canvas {
 public:
  // Untouched pixels are transparent white, not black, so blending neighbours in straight alpha
  // draws no dark into a shape's rim.
  Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * static_cast<size_t>(h), Rgba{1, 1, 1, 0}) {}
  float halfW() const { return static_cast<float>(w_) * 0.5f; }
  float halfH() const { return static_cast<float>(h_) * 0.5f; }
  float radius() const { return std::min(halfW(), halfH()); }
  // Paints where `sdf` is inside; `shade` gives the colour at each point.
  void Fill(const std::function<float(P)>& sdf, const std::function<Rgba(P)>& shade) {
    for (int y = 0; y < h_; ++y) {
      for (int x = 0; x < w_; ++x) {
        // Samples at pixel centres and flips y, since row 0 is the top: in a 4 x 4 canvas the
        // first pixel is (-1.5, 1.5).
        P p{static_cast<float>(x) + 0.5f - halfW(), halfH() - (static_cast<float>(y) + 0.5f)};
        // The edge is spread over one pixel: distance -0.5 gives full cover, 0 gives half and 0.5
        // gives none. A shape therefore reaches half a pixel past its outline, which is why many
        // painters inset theirs.
        float cover = Clamp(0.5f - sdf(p), 0, 1);
        if (cover <= 0) continue;
        Rgba c = shade(p);
        float sa = c.a * cover;
        Rgba& d = px_[static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)];
        // The new colour goes on top: 0.5 over an existing 0.5 gives 0.75. The colours are
        // weighted by alpha and divided by this sum to stay straight.
        float oa = sa + d.a * (1 - sa);
        // A shade may be fully transparent, as at Dot's rim; on an empty pixel the division below
        // would then be by zero.
        if (oa <= 0) continue;
        d.r = (c.r * sa + d.r * d.a * (1 - sa)) / oa;
        d.g = (c.g * sa + d.g * d.a * (1 - sa)) / oa;
        d.b = (c.b * sa + d.b * d.a * (1 - sa)) / oa;
        d.a = oa;
      }
    }
  }
  void Fill(const std::function<float(P)>& sdf, Rgba c) {
    Fill(sdf, [c](P) { return c; });
  }
  PixelImage Image() const {
    PixelImage img;
    img.width = w_;
    img.height = h_;
    img.rgba.resize(px_.size() * 4);
    auto to8 = [](float v) { return static_cast<uint8_t>(std::lround(Clamp(v, 0, 1) * 255)); };
    for (size_t i = 0; i < px_.size(); ++i) {
      img.rgba[i * 4 + 0] = to8(px_[i].r);
      img.rgba[i * 4 + 1] = to8(px_[i].g);
      img.rgba[i * 4 + 2] = to8(px_[i].b);
      img.rgba[i * 4 + 3] = to8(px_[i].a);
    }
    return img;
  }

 private:
  int w_, h_;
  std::vector<Rgba> px_;
};

Rgba Grey(float v, float a = 1) { return {v, v, v, a}; }

// A body that is the sprite's own colour inside, with a darker rim so it reads as round.
void RoundBody(Canvas& c, float r) {
  // The grey is 1 out to 86 % of the radius, then falls to 0.72 at the rim.
  c.Fill(
      [r](P p) {
        return Circle(p, {0, 0}, r);
      },
      [r](P p) { return Grey(1 - 0.28f * Smooth(0.86f * r, r, Len(p))); });
}

void Gloss(Canvas& c, float r, float alpha) {
  c.Fill([r](P p) { return Ellipse(p, {-0.36f * r, 0.46f * r}, 0.24f * r, 0.14f * r); }, Grey(1, alpha));
  c.Fill([r](P p) { return Circle(p, {-0.1f * r, 0.6f * r}, 0.06f * r); }, Grey(1, alpha));
}

void Slime(Canvas& c, Layer layer) {
  const float r = c.radius() - 1;
  if (layer == Layer::Tinted) {
    RoundBody(c, r);
    return;
  }
  Gloss(c, r, 0.55f);
  const Rgba eye{0.07f, 0.07f, 0.11f, 1};
  // Each eye is painted before its glint, which would otherwise be covered. The glint is offset
  // the same way on both sides, not mirrored, so the light seems to come from one direction.
  for (float side : {-1.0f, 1.0f}) {
    P centre{side * 0.3f * r, 0.1f * r};
    c.Fill([=](P p) { return Ellipse(p, centre, 0.11f * r, 0.16f * r); }, eye);
    c.Fill([=](P p) { return Circle(p, {centre.x + 0.035f * r, centre.y + 0.06f * r}, 0.04f * r); }, Grey(1, 0.9f));
  }
  // A small smile: the lower half of a thin ring.
  c.Fill(
      [r](P p) {
        // The absolute value turns the circle into a ring from 0.14r to 0.2r. The max below
        // intersects it with the half-plane under y = -0.06r.
        float ring = std::fabs(Circle(p, {0, -0.02f * r}, 0.17f * r)) - 0.03f * r;
        return std::max(ring, p.y + 0.06f * r);
      },
      eye);
}

void Capsule(Canvas& c, float roundness, float bottomShade) {
  const float hw = c.halfW() - 0.5f, hh = c.halfH() - 0.5f;
  // A roundness of 1 gives half-circle ends, and 0.35 a square with softened corners.
  const float rr = roundness * std::min(hw, hh);
  c.Fill([=](P p) { return RoundBox(p, hw, hh, rr); },
         [=](P p) { return Grey(1 - bottomShade * Smooth(-0.3f * hh, -hh, p.y)); });
}

// The bar's shine: a thin light stripe along its upper half.
void CapsuleGloss(Canvas& c) {
  const float hw = c.halfW() - 0.5f, hh = c.halfH() - 0.5f, gh = hh * 0.2f;
  // On a narrow canvas the half width would drop below the half height; the max stops it there,
  // leaving a round spot. At 100 x 20 the stripe's half extents are 41.9 by 1.9.
  c.Fill([=](P p) { return RoundBox({p.x, p.y - hh * 0.42f}, std::max(gh, hw - hh * 0.8f), gh, gh); }, Grey(1, 0.32f));
}

void Gem(Canvas& c, Layer layer) {
  const float r = c.radius() - 1;
  const float bx = 0.78f * r, by = r;
  if (layer == Layer::Tinted) {
    // Facets: a bright table in the middle, a lit upper-left and a shaded lower-right.
    c.Fill([=](P p) { return Rhombus(p, bx, by); },
           [](P p) { return Grey(p.x + p.y < 0 ? (p.x < 0 ? 0.86f : 0.7f) : (p.x < 0 ? 1.0f : 0.9f)); });
    c.Fill([=](P p) { return Rhombus(p, bx * 0.45f, by * 0.45f); }, Grey(1));
    return;
  }
  // Two thin rhombi cross at one point to make a four-pointed sparkle. Where they overlap the
  // alpha builds up to 0.96.
  c.Fill([=](P p) { return Rhombus({p.x + 0.25f * r, p.y - 0.3f * r}, 0.07f * r, 0.2f * r); }, Grey(1, 0.8f));
  c.Fill([=](P p) { return Rhombus({p.x + 0.25f * r, p.y - 0.3f * r}, 0.2f * r, 0.07f * r); }, Grey(1, 0.8f));
}

void Ring(Canvas& c) {
  const float r = c.radius() - 1;
  // `t` is half the line's width. The centre line lies at r - t, so the ring's outer edge stays at
  // r, and the line is at least 3 px wide at small sizes.
  const float t = std::max(1.5f, 0.08f * r);
  c.Fill([=](P p) { return Circle(p, {0, 0}, r - t); }, Grey(1, 0.1f));
  c.Fill(
      [=](P p) {
        return std::fabs(Circle(p, {0, 0}, r - t)) - t;
      },
      [=](P p) { return Grey(0.8f + 0.2f * Smooth(-r, r, p.y)); });
}

void Dot(Canvas& c) {
  // No inset is needed here, since the alpha has already faded to zero at the rim.
  const float r = c.radius();
  c.Fill(
      [=](P p) {
        return Circle(p, {0, 0}, r);
      },
      [=](P p) {
        float k = Len(p) / r;
        return Grey(1, 1 - Smooth(0.45f, 1.0f, k));
      });
}

void Splash(Canvas& c) {
  const float r = c.radius() - 1;
  // A blob with five lobes and a few drops flung off it.
  c.Fill(
      [=](P p) {
        float a = std::atan2(p.y, p.x);
        // The outline swings between about 0.39r and 0.58r as the cosine runs through five periods
        // a turn. This is a radial difference rather than a true distance, so the edge softens on
        // the flanks of the lobes.
        return Len(p) - r * 0.58f * (0.84f + 0.16f * std::cos(5 * a));
      },
      [=](P p) { return Grey(1 - 0.2f * Smooth(0.3f * r, 0.62f * r, Len(p))); });
  for (int i = 0; i < 5; ++i) {
    // The step is a fifth of a turn and the start half of that, so each drop sits between two
    // lobes. The farthest reach is 0.86r + 0.12r = 0.98r, inside the canvas.
    float a = 0.63f + static_cast<float>(i) * 1.2566f;
    float d = r * (0.78f + 0.08f * static_cast<float>(i % 2));
    float s = r * (0.09f + 0.03f * static_cast<float>(i % 3));
    c.Fill([=](P p) { return Circle(p, {d * std::cos(a), d * std::sin(a)}, s); }, Grey(1));
  }
}

void Band(Canvas& c) {
  // Only the height is inset. The left and right columns keep full cover, so bands laid end to end
  // show no soft seam.
  const float hh = c.halfH() - 0.5f, hw = c.halfW();
  c.Fill([=](P p) { return std::max(std::fabs(p.y) - hh, std::fabs(p.x) - hw); },
         [=](P p) { return Grey(1 - 0.2f * Smooth(0.2f * hh, hh, std::fabs(p.y))); });
}

void Border(Canvas& c) {
  const float hw = c.halfW() - 0.5f, hh = c.halfH() - 0.5f;
  const float rr = std::min(hw, hh) * 0.5f;
  c.Fill([=](P p) { return RoundBox(p, hw, hh, rr); }, Grey(0.78f));
  // A lit inner edge facing the play field on both sides.
  const float edge = std::max(1.0f, hw * 0.18f);
  c.Fill([=](P p) { return RoundBox(p, hw - edge, hh - edge, rr); }, Grey(1));
}

}  // namespace

// The coordinates are not checked: they must lie within width and height.
uint32_t PixelImage::At(int x, int y) const {
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  return (uint32_t{rgba[i]} << 24) | (uint32_t{rgba[i + 1]} << 16) | (uint32_t{rgba[i + 2]} << 8) | rgba[i + 3];
}

// Unknown names answer true because Rasterize draws them with rounded corners. A new picture that
// may stretch has to be added to this list as well.
bool ShapeRasterizer::KeepsShape(const std::string& name) {
  return name == "bar" || name == "border" ||
         !(name == "slime" || name == "tailBall" || name == "tailBand" || name == "ring" || name == "pellet" ||
           name == "gem" || name == "dot" || name == "splash" || name == "square");
}

// Must agree with the branches of Rasterize: for other names an overlay comes back fully
// transparent.
bool ShapeRasterizer::HasOverlay(const std::string& name) {
  return name == "slime" || name == "gem" || name == "pellet" || name == "tailBall" || name == "bar";
}

PixelImage ShapeRasterizer::Rasterize(const std::string& name, int width, int height, Layer layer) {
  // Sizes below 1 are raised to 1, so the image can be larger than asked and is never empty.
  Canvas c(std::max(1, width), std::max(1, height));
  const bool tinted = layer == Layer::Tinted;
  if (name == "slime") {
    Slime(c, layer);
  } else if (name == "pellet" || name == "tailBall") {
    if (tinted)
      RoundBody(c, c.radius() - 1);
    else
      Gloss(c, c.radius() - 1, name == "pellet" ? 0.6f : 0.4f);
  } else if (name == "gem") {
    Gem(c, layer);
  } else if (name == "bar") {
    if (tinted)
      Capsule(c, 1, 0.22f);
    else
      CapsuleGloss(c);
  } else if (!tinted) {
    // Only the pictures listed in HasOverlay have one.
  } else if (name == "ring") {
    Ring(c);
  } else if (name == "dot") {
    Dot(c);
  } else if (name == "splash") {
    Splash(c);
  } else if (name == "tailBand") {
    Band(c);
  } else if (name == "border") {
    Border(c);
  } else if (name == "square") {
    // The outermost pixel centres lie half a pixel inside this edge, so the whole image is opaque.
    c.Fill([&](P p) { return std::max(std::fabs(p.x) - c.halfW(), std::fabs(p.y) - c.halfH()); }, Grey(1));
  } else {
    Capsule(c, 0.35f, 0.15f);
  }
  return c.Image();
}

}  // namespace gloop
