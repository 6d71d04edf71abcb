// Pictures made into pixels: shapes far apart on one canvas paint exactly what each paints on
// its own, and what none of them reaches stays clear.
#include <gtest/gtest.h>

#include "platform/Art.h"
#include "platform/ShapeRasterizer.h"

namespace gloop {
namespace {

constexpr uint32_t kClear = 0xffffff00;  // transparent white, as nothing painted

TEST(ShapeRasterizerTest, ShapesApartPaintAsEachDoesAloneAndLeaveTheRestClear) {
  Shape spot = CircleShape({-0.6f, 0.55f}, 0.2f, {1, 0, 0, 1});
  // A ring paints its disc and then its band: two fills of one shape.
  Shape ring = RingShape({0.45f, -0.5f}, 0.3f, 0.05f, {0, 0, 1, 1});
  ring.inside = {0, 1, 0, 0.5f};
  PictureRecipe alone, other, both;
  alone.tinted = {spot};
  other.tinted = {ring};
  both.tinted = {spot, ring};
  both.overlay = {ring};
  const int w = 97, h = 80;  // not square, so rows and columns cannot be mistaken for each other
  using Layer = ShapeRasterizer::Layer;
  const PixelImage a = ShapeRasterizer::Rasterize(alone, w, h, Layer::Tinted);
  const PixelImage b = ShapeRasterizer::Rasterize(other, w, h, Layer::Tinted);
  const PixelImage ab = ShapeRasterizer::Rasterize(both, w, h, Layer::Tinted);
  const PixelImage over = ShapeRasterizer::Rasterize(both, w, h, Layer::Overlay);
  const PixelImage none = ShapeRasterizer::Rasterize(alone, w, h, Layer::Overlay);
  ASSERT_EQ(ab.width, w);
  ASSERT_EQ(ab.height, h);
  int paintedA = 0, paintedB = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      ASSERT_TRUE(a.At(x, y) == kClear || b.At(x, y) == kClear) << "the shapes must not meet";
      paintedA += a.At(x, y) != kClear;
      paintedB += b.At(x, y) != kClear;
      ASSERT_EQ(ab.At(x, y), a.At(x, y) != kClear ? a.At(x, y) : b.At(x, y)) << x << "," << y;
      ASSERT_EQ(over.At(x, y), b.At(x, y)) << x << "," << y;
      ASSERT_EQ(none.At(x, y), kClear);
    }
  EXPECT_GT(paintedA, 100);
  EXPECT_GT(paintedB, 300);
  EXPECT_EQ(ab.At(w - 1, 0), kClear);
  EXPECT_EQ(ab.At(0, h - 1), kClear);
}

// A picture made a few rows at a time comes out byte for byte as one made at once, and takes
// as many steps as its rows ask for.
TEST(ShapeRasterizerTest, APictureMadeInStepsIsThePictureMadeAtOnce) {
  PictureRecipe r;
  r.tinted = {CircleShape({0, 0}, 0.8f, {1, 0.5f, 0.2f, 1}), RingShape({0.2f, -0.1f}, 0.5f, 0.1f, {0, 0, 1, 0.7f})};
  const int w = 300, h = 260;
  const PixelImage whole = ShapeRasterizer::Rasterize(r, w, h, ShapeRasterizer::Layer::Tinted);
  ShapeRasterizer::Job job(r, w, h, ShapeRasterizer::Layer::Tinted);
  int steps = 1;
  while (!job.Step(w * 10)) ++steps;
  EXPECT_GT(steps, 10);
  EXPECT_TRUE(job.Step(1)) << "a whole picture stays whole";
  const PixelImage stepped = job.Take();
  ASSERT_EQ(stepped.width, w);
  ASSERT_EQ(stepped.height, h);
  EXPECT_TRUE(stepped.rgba == whole.rgba);
  // A picture with nothing in its layer is whole at once.
  ShapeRasterizer::Job empty(r, w, h, ShapeRasterizer::Layer::Overlay);
  EXPECT_TRUE(empty.Step(1));
  EXPECT_EQ(empty.Take().At(0, 0), kClear);
}

}  // namespace
}  // namespace gloop
