#include "platform/ShapeRasterizer.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace gloop {

namespace {

struct P {
  float x, y;
};
inline float Len(P p) { return std::sqrt(p.x * p.x + p.y * p.y); }
inline float Clamp(float v, float a, float b) { return v < a ? a : (v > b ? b : v); }
inline float Smooth(float a, float b, float v) {
  float t = Clamp((v - a) / (b - a), 0, 1);
  return t * t * (3 - 2 * t);
}

// Distances are in pixels, negative inside.
float Circle(P p, P c, float r) { return Len({p.x - c.x, p.y - c.y}) - r; }
float Ellipse(P p, P c, float rx, float ry) {
  P q{(p.x - c.x) / rx, (p.y - c.y) / ry};
  return (Len(q) - 1) * std::min(rx, ry);
}
float RoundBox(P p, float hw, float hh, float r) {
  r = std::min({r, hw, hh});
  float qx = std::fabs(p.x) - hw + r, qy = std::fabs(p.y) - hh + r;
  return Len({std::max(qx, 0.0f), std::max(qy, 0.0f)}) + std::min(std::max(qx, qy), 0.0f) - r;
}
float Rhombus(P p, float bx, float by) {
  p = {std::fabs(p.x), std::fabs(p.y)};
  float ndot = (bx - 2 * p.x) * bx - (by - 2 * p.y) * by;
  float h = Clamp(ndot / (bx * bx + by * by), -1, 1);
  float d = Len({p.x - 0.5f * bx * (1 - h), p.y - 0.5f * by * (1 + h)});
  float s = p.x * by + p.y * bx - bx * by;
  return s < 0 ? -d : d;
}

// Where a shape may paint: a box of half sides `half` around `centre`, in pixels from the
// canvas's centre, y up.
struct Bounds {
  P centre, half;
};

// Pixels [x0, x1) x [y0, y1) of a canvas.
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// A float canvas composited front-to-back in straight alpha "over" order, origin at the
// centre, y up. The shapes are walked first only to learn where they may paint; then that part
// is painted a band of rows at a time, every shape in order over each band, and the band made
// into bytes. So the floats in hand are one small band, warm in the cache, and the rest of the
// picture stays transparent white, as an unpainted pixel is.
class Canvas {
 public:
  // `band`: the floats a band is painted in, kept by the caller for the next picture.
  Canvas(int w, int h, std::vector<Color>& band) : w_(w), h_(h), px_(band) {}
  float halfW() const { return static_cast<float>(w_) * 0.5f; }
  float halfH() const { return static_cast<float>(h_) * 0.5f; }
  // Where the shapes measured so far may paint.
  const PixelBox& area() const { return area_; }
  // Ends the walk that measures, or the last band, and clears rows [y0, y1) of the painted part
  // for the shapes to be painted over.
  void StartBand(int y0, int y1) {
    measuring_ = false;
    band_ = {area_.x0, y0, area_.x1, y1};
    px_.assign(static_cast<size_t>(band_.x1 - band_.x0) * static_cast<size_t>(band_.y1 - band_.y0), kUnpainted);
  }
  // Paints where `sdf` is inside; `shade` gives the colour at each point. Both are called for
  // every pixel that the shape may cover: as template arguments they are inlined into the loop.
  // `bounds` holds every point where `sdf` is below half a pixel: a small shape on a large
  // picture visits its own pixels only.
  template <class Sdf, class ShadeFn>
  void Fill(const Bounds& bounds, const Sdf& sdf, const ShadeFn& shade) {
    const PixelBox box = BoxOf(bounds);
    if (box.empty()) return;
    if (measuring_) {
      area_ = area_.empty() ? box
                            : PixelBox{std::min(area_.x0, box.x0), std::min(area_.y0, box.y0),
                                       std::max(area_.x1, box.x1), std::max(area_.y1, box.y1)};
      return;
    }
    const size_t stride = static_cast<size_t>(band_.x1 - band_.x0);
    for (int y = std::max(box.y0, band_.y0); y < std::min(box.y1, band_.y1); ++y) {
      Color* row = px_.data() + static_cast<size_t>(y - band_.y0) * stride;
      for (int x = box.x0; x < box.x1; ++x) {
        P p{static_cast<float>(x) + 0.5f - halfW(), halfH() - (static_cast<float>(y) + 0.5f)};
        float cover = Clamp(0.5f - sdf(p), 0, 1);
        if (cover <= 0) continue;
        Color c = shade(p);
        float sa = c.a * cover;
        Color& d = row[x - band_.x0];
        float oa = sa + d.a * (1 - sa);
        if (oa <= 0) continue;
        d.r = (c.r * sa + d.r * d.a * (1 - sa)) / oa;
        d.g = (c.g * sa + d.g * d.a * (1 - sa)) / oa;
        d.b = (c.b * sa + d.b * d.a * (1 - sa)) / oa;
        d.a = oa;
      }
    }
  }
  // The picture with nothing painted, into `img` (its room serving again).
  void Blank(PixelImage& img) const {
    img.width = w_;
    img.height = h_;
    img.rgba.resize(static_cast<size_t>(w_) * static_cast<size_t>(h_) * 4);
    const uint8_t blank[4] = {To8(kUnpainted.r), To8(kUnpainted.g), To8(kUnpainted.b), To8(kUnpainted.a)};
    const size_t row = static_cast<size_t>(w_) * 4;
    for (size_t i = 0; i < row; i += 4) std::copy(blank, blank + 4, img.rgba.data() + i);
    for (int y = 1; y < h_; ++y) std::copy_n(img.rgba.data(), row, img.rgba.data() + static_cast<size_t>(y) * row);
  }
  // Writes the band painted since `StartBand` into `img`.
  void WriteBand(PixelImage& img) const {
    const size_t stride = static_cast<size_t>(band_.x1 - band_.x0);
    for (int y = band_.y0; y < band_.y1; ++y) {
      uint8_t* out = img.rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(w_) + band_.x0) * 4;
      const Color* row = px_.data() + static_cast<size_t>(y - band_.y0) * stride;
      for (size_t i = 0; i < stride; ++i, out += 4) {
        out[0] = To8(row[i].r);
        out[1] = To8(row[i].g);
        out[2] = To8(row[i].b);
        out[3] = To8(row[i].a);
      }
    }
  }

 private:
  static constexpr Color kUnpainted{1, 1, 1, 0};
  // 0..1 to a byte, rounded half away from zero as lround does (NaN is 0), without a library
  // call and without a branch: the conversion was most of the time a picture took.
  static uint8_t To8(float v) {
    float c = v > 0 ? v : 0;
    c = c < 1 ? c : 1;
    const float x = c * 255;
    const int n = static_cast<int>(x);
    return static_cast<uint8_t>(n + (x - static_cast<float>(n) >= 0.5f ? 1 : 0));
  }
  // The pixels a shape within `bounds` may cover.
  PixelBox BoxOf(const Bounds& bounds) const {
    if (!std::isfinite(bounds.centre.x) || !std::isfinite(bounds.centre.y) || !std::isfinite(bounds.half.x) ||
        !std::isfinite(bounds.half.y))
      return {0, 0, w_, h_};
    // Pixel x's centre is at x + 0.5 - halfW, pixel y's at halfH - (y + 0.5); a pixel of slack
    // each way.
    auto lo = [](float v, int n) { return static_cast<int>(Clamp(std::floor(v) - 1, 0, static_cast<float>(n))); };
    auto hi = [](float v, int n) { return static_cast<int>(Clamp(std::ceil(v) + 2, 0, static_cast<float>(n))); };
    const float hx = std::max(0.0f, bounds.half.x), hy = std::max(0.0f, bounds.half.y);
    return {lo(bounds.centre.x - hx + halfW() - 0.5f, w_), lo(halfH() - 0.5f - bounds.centre.y - hy, h_),
            hi(bounds.centre.x + hx + halfW() - 0.5f, w_), hi(halfH() - 0.5f - bounds.centre.y + hy, h_)};
  }
  int w_, h_;
  bool measuring_ = true;
  PixelBox area_, band_;
  std::vector<Color>& px_;  // band_'s pixels
};

// The colour of `shape` at `q`, a point relative to the shape's centre in pixels; `unit` is the
// shape's unit in pixels.
Color ShadeAt(const Shape& shape, P q, float unit) {
  const Shade& s = shape.shade;
  Color c = shape.color;
  float along = 0;
  switch (s.kind) {
    case Shade::Kind::Flat:
      return c;
    case Shade::Kind::Facets: {
      float g = q.x + q.y < 0 ? (q.x < 0 ? s.facets[0] : s.facets[1]) : (q.x < 0 ? s.facets[2] : s.facets[3]);
      return {g * c.r, g * c.g, g * c.b, c.a};
    }
    case Shade::Kind::Radial:
      along = Len(q);
      break;
    case Shade::Kind::Vertical:
      along = q.y;
      break;
    case Shade::Kind::VerticalMirrored:
      along = std::fabs(q.y);
      break;
  }
  float k = s.change * Smooth(s.from * unit, s.to * unit, along);
  if (s.onAlpha) {
    c.a += k;
  } else {
    c.r += k;
    c.g += k;
    c.b += k;
  }
  return c;
}

// `reach`: how many times the sprite's rectangle the canvas is.
void Paint(Canvas& canvas, const Shape& s, float reach) {
  const float halfW = canvas.halfW() / reach - s.margin.x, halfH = canvas.halfH() / reach - s.margin.y;
  const bool box = s.kind == Shape::Kind::RoundBox || s.kind == Shape::Kind::Box;
  // Round shapes measure in the picture's radius, boxes in their own smaller half side.
  const float unit = std::min(halfW, halfH);
  const P c{s.centre.x * unit, s.centre.y * unit};
  const float cut = s.below * unit, within = s.within * unit;
  auto clip = [cut, within](float d, P p) {
    if (!std::isinf(cut)) d = std::max(d, p.y - cut);
    return std::isinf(within) ? d : std::max(d, Len(p) - within);
  };
  auto shade = [&s, c, unit](P p) { return ShadeAt(s, {p.x - c.x, p.y - c.y}, unit); };
  // Half a pixel past a distance of zero still paints.
  auto around = [c](float hx, float hy) { return Bounds{c, {hx + 0.5f, hy + 0.5f}}; };
  if (box) {
    const float inset = std::max(s.minInsetPixels, s.inset * unit), corner = s.width * unit;
    const float hw = std::max(corner, halfW - inset), hh = std::max(corner, halfH - inset);
    if (s.kind == Shape::Kind::RoundBox)
      canvas.Fill(
          around(hw, hh),
          [=](P p) {
            return clip(RoundBox({p.x - c.x, p.y - c.y}, hw, hh, corner), p);
          },
          shade);
    else
      canvas.Fill(
          around(hw, hh), [=](P p) { return clip(std::max(std::fabs(p.y - c.y) - hh, std::fabs(p.x - c.x) - hw), p); },
          shade);
    return;
  }
  const float rx = s.size.x * unit, ry = s.size.y * unit;
  switch (s.kind) {
    case Shape::Kind::Circle:
      canvas.Fill(
          around(rx, rx), [=](P p) { return clip(Circle(p, c, rx), p); }, shade);
      break;
    case Shape::Kind::Ellipse: {
      // The distance is scaled by the smaller radius: half a pixel of it reaches further along
      // the longer one.
      const float k = 1 + 0.5f / std::min(rx, ry);
      canvas.Fill(
          around(rx * k, ry * k), [=](P p) { return clip(Ellipse(p, c, rx, ry), p); }, shade);
      break;
    }
    case Shape::Kind::Rhombus:
      canvas.Fill(
          around(rx, ry),
          [=](P p) {
            return clip(Rhombus({p.x - c.x, p.y - c.y}, rx, ry), p);
          },
          shade);
      break;
    case Shape::Kind::Ring: {
      const float t = std::max(s.minWidthPixels, s.width * unit), middle = rx - t;
      const float outer = std::max(std::fabs(middle) + std::fabs(t), std::fabs(middle));
      if (s.inside.a > 0) {
        const Color inside = s.inside;
        canvas.Fill(
            around(outer, outer), [=](P p) { return clip(Circle(p, c, middle), p); }, [inside](P) { return inside; });
      }
      canvas.Fill(
          around(outer, outer), [=](P p) { return clip(std::fabs(Circle(p, c, middle)) - t, p); }, shade);
      break;
    }
    case Shape::Kind::Lobes: {
      const float depth = s.width;
      const float n = static_cast<float>(s.lobes);
      const float far = std::fabs(rx) * (1 + 2 * std::fabs(depth));
      canvas.Fill(
          around(far, far),
          [=](P p) {
            P q{p.x - c.x, p.y - c.y};
            float a = std::atan2(q.y, q.x);
            return clip(Len(q) - rx * ((1 - depth) + depth * std::cos(n * a)), p);
          },
          shade);
      break;
    }
    case Shape::Kind::Halo: {
      const float core = s.width * unit, spread = std::max(0.5f, rx - core);
      const float far = std::fabs(core + spread);
      canvas.Fill(
          around(far, far), [=](P p) { return clip(Circle(p, c, core + spread), p); },
          [=, &s](P p) {
            Color k = ShadeAt(s, {p.x - c.x, p.y - c.y}, unit);
            float t = 1 - std::min(1.0f, std::fabs(Len({p.x - c.x, p.y - c.y}) - core) / spread);
            k.a *= t * t;
            return k;
          });
      break;
    }
    case Shape::Kind::RoundBox:
    case Shape::Kind::Box:
      break;
  }
}

}  // namespace

uint32_t PixelImage::At(int x, int y) const {
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  return (uint32_t{rgba[i]} << 24) | (uint32_t{rgba[i + 1]} << 16) | (uint32_t{rgba[i + 2]} << 8) | rgba[i + 3];
}

namespace {

// A picture being made: measured, blank, then painted a band of rows at a time into `img`.
struct Painting {
  Painting(const PictureRecipe& r, int width, int height, ShapeRasterizer::Layer layer, std::vector<Color>& band,
           PixelImage& into)
      : canvas(std::max(1, width), std::max(1, height), band),
        reach(std::max(1.0f, r.reach)),
        shapes(layer == ShapeRasterizer::Layer::Tinted ? r.tinted : r.overlay),
        img(into) {
    for (const Shape& s : shapes) Paint(canvas, s, reach);
    canvas.Blank(img);
    const PixelBox area = canvas.area();
    y = area.y0;
    // About 32 KiB of floats a band.
    if (!area.empty()) rows = std::max(1, 2048 / (area.x1 - area.x0));
  }
  // Paints rows until about `pixels` pixels more are done; true once the picture is whole.
  bool Step(int64_t pixels) {
    const PixelBox area = canvas.area();
    if (area.empty()) return true;
    const int64_t bandPixels = static_cast<int64_t>(rows) * (area.x1 - area.x0);
    for (int64_t done = 0; y < area.y1 && done < pixels; y += rows, done += bandPixels) {
      canvas.StartBand(y, std::min(area.y1, y + rows));
      for (const Shape& shape : shapes) Paint(canvas, shape, reach);
      canvas.WriteBand(img);
    }
    return y >= area.y1;
  }
  Canvas canvas;
  float reach;
  const std::vector<Shape>& shapes;
  PixelImage& img;
  int y = 0, rows = 1;
};

}  // namespace

struct ShapeRasterizer::Job::State {
  std::vector<Color> band;
  PixelImage img;
  std::optional<Painting> painting;
};

ShapeRasterizer::Job::Job(const PictureRecipe& recipe, int width, int height, Layer layer) {
  Restart(recipe, width, height, layer);
}
ShapeRasterizer::Job::Job() = default;
ShapeRasterizer::Job::~Job() = default;
ShapeRasterizer::Job::Job(Job&&) noexcept = default;
ShapeRasterizer::Job& ShapeRasterizer::Job::operator=(Job&&) noexcept = default;

void ShapeRasterizer::Job::Restart(const PictureRecipe& recipe, int width, int height, Layer layer,
                                   std::vector<uint8_t> room) {
  if (!state_) {
    state_ = std::make_unique<State>();
    // A band is about 2048 texels (a wider picture's band is one row): room for that now, so
    // that a later picture's band, a little larger, takes no allocation in a frame that makes
    // its rows.
    state_->band.reserve(2048);
  }
  if (room.capacity() > state_->img.rgba.capacity()) state_->img.rgba = std::move(room);
  state_->painting.emplace(recipe, width, height, layer, state_->band, state_->img);
}

bool ShapeRasterizer::Job::Step(int64_t pixels) { return state_->painting->Step(pixels); }

PixelImage ShapeRasterizer::Job::Take() { return std::move(state_->img); }

PixelImage ShapeRasterizer::Rasterize(const PictureRecipe& recipe, int width, int height, Layer layer) {
  PixelImage img;
  Rasterize(recipe, width, height, layer, img);
  return img;
}

void ShapeRasterizer::Rasterize(const PictureRecipe& recipe, int width, int height, Layer layer, PixelImage& out) {
  thread_local std::vector<Color> band;
  Painting(recipe, width, height, layer, band, out).Step(INT64_MAX);
}

}  // namespace gloop
