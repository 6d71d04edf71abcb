// Pictures made into pixels: shapes far apart on one canvas paint exactly what each paints on
// its own, and what none of them reaches stays clear; a picture made into room another left (an
// image, a job begun again, a spare buffer) is the picture made afresh.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Art.h"
#include "platform/PixelSpares.h"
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

// Room that held a larger, other picture leaves nothing of it behind: into an image, and through
// a job begun again with a spare's room, the bytes are those made afresh, and no room is taken
// anew.
TEST(ShapeRasterizerTest, APictureMadeInRoomAnotherLeftIsThePictureMadeAfresh) {
  using Layer = ShapeRasterizer::Layer;
  PictureRecipe big, small;
  big.tinted = {CircleShape({0, 0}, 0.9f, {0.2f, 0.9f, 0.3f, 1})};
  small.tinted = {RingShape({0.1f, 0.2f}, 0.6f, 0.15f, {1, 0.2f, 0.1f, 0.8f})};
  const PixelImage fresh = ShapeRasterizer::Rasterize(small, 41, 57, Layer::Tinted);
  PixelImage reused;
  ShapeRasterizer::Rasterize(big, 90, 80, Layer::Tinted, reused);
  const uint8_t* room = reused.rgba.data();
  ShapeRasterizer::Rasterize(small, 41, 57, Layer::Tinted, reused);
  EXPECT_EQ(reused.width, 41);
  EXPECT_EQ(reused.height, 57);
  EXPECT_TRUE(reused.rgba == fresh.rgba);
  EXPECT_EQ(reused.rgba.data(), room) << "made in the room it had";

  ShapeRasterizer::Job job(big, 90, 80, Layer::Tinted);
  while (!job.Step(500)) {
  }
  PixelImage first = job.Take();
  job.Restart(small, 41, 57, Layer::Tinted, std::move(first.rgba));
  while (!job.Step(500)) {
  }
  EXPECT_TRUE(job.Take().rgba == fresh.rgba);
}

// Spares hand out the smallest buffer with room enough, keep no more than they may (freeing the
// smallest first), and free at once a buffer too large to keep.
TEST(PixelSparesTest, TheSmallestRoomServesAndTheLimitsHold) {
  auto buffer = [](size_t bytes) {
    std::vector<uint8_t> b;
    b.reserve(bytes);
    return b;
  };
  PixelSpares spares(3, 1000, 600);
  for (size_t bytes : {100, 400, 200, 700}) {  // 700: larger than any kept
    auto b = buffer(bytes);
    spares.GiveBack(b);
    EXPECT_EQ(b.capacity(), 0u) << "given back, the caller's buffer is empty";
  }
  EXPECT_EQ(spares.buffers(), 3u);
  EXPECT_EQ(spares.bytes(), 700u);
  const std::vector<uint8_t> taken = spares.Take(150);
  EXPECT_EQ(taken.capacity(), 200u);
  EXPECT_TRUE(taken.empty()) << "room, holding nothing";
  EXPECT_EQ(spares.Take(150).capacity(), 400u) << "the next smallest with room";
  EXPECT_EQ(spares.Take(150).capacity(), 0u) << "only the 100 is left, too small";
  EXPECT_EQ(spares.buffers(), 1u);
  // Full by bytes: a larger buffer takes the place of the smallest ones; a smaller one is freed.
  auto a = buffer(500), b = buffer(450), c = buffer(60);
  spares.GiveBack(a);
  spares.GiveBack(b);
  EXPECT_EQ(spares.bytes(), 950u) << "the 100 made way for the 450";
  spares.GiveBack(c);
  EXPECT_EQ(spares.bytes(), 950u) << "the 60 would not fit";
  auto d = buffer(520);
  spares.GiveBack(d);
  EXPECT_EQ(spares.bytes(), 520u) << "both made way for it";
  EXPECT_EQ(spares.Take(510).capacity(), 520u);
}

}  // namespace
}  // namespace gloop
