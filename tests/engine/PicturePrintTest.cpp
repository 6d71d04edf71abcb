#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/PicturePrint.h"

namespace gloop {
namespace {

PixelImage Image(int w, int h) {
  PixelImage img;
  img.width = w;
  img.height = h;
  img.rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
  return img;
}

void Set(PixelImage& img, int x, int y, uint32_t rgba) {
  uint8_t* p = &img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4];
  p[0] = static_cast<uint8_t>(rgba >> 24);
  p[1] = static_cast<uint8_t>(rgba >> 16);
  p[2] = static_cast<uint8_t>(rgba >> 8);
  p[3] = static_cast<uint8_t>(rgba);
}

// Straight-alpha "over" of one pixel on an opaque background channel, as a renderer blends.
float Over(float src, float alpha, float dst) { return src * alpha + dst * (1 - alpha); }

// A print drawn once must leave what the tinted layer, coloured, and then the overlay leave when
// drawn one after the other, on any background; and mirroring moves pixels, not colours.
TEST(PicturePrint, OneCopyLeavesWhatTheTwoLayersLeave) {
  const uint32_t tinted[] = {0xffffffff, 0x808080ff, 0xc0c0c080, 0x40404010, 0x00000000, 0xffffff00};
  const uint32_t overlay[] = {0x00000000, 0xffffff80, 0xffffffff, 0x20406060, 0xffffff80, 0x00000000};
  constexpr int n = 6;
  PixelImage t = Image(n, 1), o = Image(n, 1);
  for (int i = 0; i < n; ++i) {
    Set(t, i, 0, tinted[i]);
    Set(o, i, 0, overlay[i]);
  }
  const PrintLook look{200, 100, 50};
  const PixelImage print = MakePrint(t, &o, look);
  const float tint[3] = {200 / 255.0f, 100 / 255.0f, 50 / 255.0f};
  for (float background : {0.0f, 0.5f, 1.0f})
    for (int i = 0; i < n; ++i) {
      const uint32_t tp = t.At(i, 0), op = o.At(i, 0), pp = print.At(i, 0);
      const float ta = (tp & 0xff) / 255.0f, oa = (op & 0xff) / 255.0f, pa = (pp & 0xff) / 255.0f;
      for (int c = 0; c < 3; ++c) {
        const int shift = 24 - 8 * c;
        const float layered =
            Over(((op >> shift) & 0xff) / 255.0f, oa, Over(((tp >> shift) & 0xff) / 255.0f * tint[c], ta, background));
        const float once = Over(((pp >> shift) & 0xff) / 255.0f, pa, background);
        EXPECT_NEAR(once, layered, 1.5f / 255) << "pixel " << i << " channel " << c << " on " << background;
      }
    }

  PixelImage corner = Image(3, 2);
  Set(corner, 0, 0, 0xff0000ff);
  const PixelImage mirrored = MakePrint(corner, nullptr, {255, 255, 255, true, true});
  EXPECT_EQ(mirrored.At(2, 1), 0xff0000ffu);
  EXPECT_EQ(mirrored.At(0, 0), 0u);
}

// A capsule: rounded ends, opaque inside, soft at the rim.
PixelImage Capsule(int w, int h) {
  PixelImage img = Image(w, h);
  const float r = 0.5f * static_cast<float>(h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      const float cx = std::clamp(px, r, static_cast<float>(w) - r);
      const float inside = r - std::hypot(px - cx, py - r);
      const float a = std::clamp(inside, 0.0f, 1.0f);
      Set(img, x, y, 0xffffff00u | static_cast<uint32_t>(std::lround(a * 255)));
    }
  return img;
}

TEST(PicturePrint, TheCoreIsOpaqueAndMostOfAFilledShape) {
  const PixelImage capsule = Capsule(120, 20);
  const PixelRect core = OpaqueCore(capsule);
  ASSERT_FALSE(core.empty());
  for (int y = core.y; y < core.y + core.h; ++y)
    for (int x = core.x; x < core.x + core.w; ++x) ASSERT_EQ(capsule.At(x, y) & 0xff, 0xffu) << x << "," << y;
  EXPECT_GE(core.w * core.h, 120 * 20 / 2);

  // A ring's middle is see-through: nothing may skip blending.
  PixelImage ring = Image(9, 9);
  for (int i = 0; i < 9; ++i) {
    Set(ring, i, 0, 0xffffffff);
    Set(ring, i, 8, 0xffffffff);
  }
  EXPECT_TRUE(OpaqueCore(ring).empty());

  // A tall wall: the rows between its rounded caps are one row repeated.
  const PixelImage wall = Capsule(200, 12);  // lying down; its columns stand for rows below
  PixelImage tall = Image(12, 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 12; ++x) Set(tall, x, y, wall.At(y, x));
  const auto [from, to] = RepeatedRows(tall);
  EXPECT_LE(from, 6);
  EXPECT_GE(to, 194);
  EXPECT_EQ(tall.At(3, from), tall.At(3, 100));
  EXPECT_NE(tall.At(0, 0), tall.At(0, 100));
}

// Every pixel of the drawn rectangle that shows is written by exactly one piece, from texels
// inside the print (the repeated rows only from those rows), and only the core's piece skips
// blending.
TEST(PicturePrint, PiecesCoverTheDrawnRectangleOnce) {
  struct Case {
    const char* what;
    PrintShape shape;
    bool opaque;
    float x, y, w, h;
  };
  const PrintShape capsule{120, 20, {10, 2, 100, 16}, 10, 10};
  const PrintShape wall{166, 2048, {2, 30, 162, 1988}, 40, 2008};
  const Case cases[] = {
      {"one to one, inside", capsule, true, 30.3f, 40.6f, 119.2f, 20.4f},
      {"one to one, half off the left", capsule, true, -60.5f, 10, 120, 20},
      {"grown, not one to one", capsule, true, 5, 5, 180, 31},
      {"shrunk", capsule, true, 5, 5, 60, 10},
      {"faded: no core", capsule, false, 7, 9, 120, 20},
      {"a tall wall, mostly off the view", wall, true, -12.4f, -3100.2f, 165.9f, 8311.5f},
      {"a tall wall, faded", wall, false, 900.6f, -200, 166, 8311},
  };
  constexpr int kViewW = 1080, kViewH = 400;
  std::vector<PrintPiece> pieces;
  for (const Case& c : cases) {
    LayOutPrint(c.shape, c.opaque, c.x, c.y, c.w, c.h, kViewW, kViewH, pieces);
    ASSERT_FALSE(pieces.empty()) << c.what;
    std::vector<int> hits(static_cast<size_t>(kViewW) * kViewH, 0);
    int x0 = kViewW, y0 = kViewH, x1 = 0, y1 = 0;
    for (const PrintPiece& p : pieces) {
      EXPECT_TRUE(p.src.x >= 0 && p.src.y >= 0 && p.src.x + p.src.w <= c.shape.w && p.src.y + p.src.h <= c.shape.h)
          << c.what;
      const bool core = p.src.x >= c.shape.core.x && p.src.x + p.src.w <= c.shape.core.x + c.shape.core.w &&
                        p.src.y >= c.shape.core.y && p.src.y + p.src.h <= c.shape.core.y + c.shape.core.h;
      EXPECT_TRUE(p.blend || (core && c.opaque)) << c.what;
      for (int y = std::max(0, p.dst.y); y < std::min(kViewH, p.dst.y + p.dst.h); ++y)
        for (int x = std::max(0, p.dst.x); x < std::min(kViewW, p.dst.x + p.dst.w); ++x) {
          ++hits[static_cast<size_t>(y) * kViewW + static_cast<size_t>(x)];
          x0 = std::min(x0, x);
          y0 = std::min(y0, y);
          x1 = std::max(x1, x + 1);
          y1 = std::max(y1, y + 1);
        }
    }
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        ASSERT_EQ(hits[static_cast<size_t>(y) * kViewW + static_cast<size_t>(x)], 1)
            << c.what << " at " << x << "," << y;
    // The covered rectangle is the drawn one, to the pixel, where it shows.
    EXPECT_NEAR(x0, std::clamp(c.x, 0.0f, static_cast<float>(kViewW)), 2.5f) << c.what;
    EXPECT_NEAR(y0, std::clamp(c.y, 0.0f, static_cast<float>(kViewH)), 2.5f) << c.what;
    EXPECT_NEAR(x1, std::clamp(c.x + c.w, 0.0f, static_cast<float>(kViewW)), 2.5f) << c.what;
    EXPECT_NEAR(y1, std::clamp(c.y + c.h, 0.0f, static_cast<float>(kViewH)), 2.5f) << c.what;
  }
  // The repeated rows of a stretched wall are copied one to a pixel, from those rows only.
  LayOutPrint(wall, true, 0, -3100, 166, 8311, kViewW, kViewH, pieces);
  for (const PrintPiece& p : pieces) {
    EXPECT_EQ(p.src.h, p.dst.h);
    EXPECT_GE(p.src.y, wall.rowsFrom);
    EXPECT_LE(p.src.y + p.src.h, wall.rowsTo);
  }
}

}  // namespace
}  // namespace gloop
