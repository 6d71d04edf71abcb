#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/GlowSpread.h"

namespace gloop {
namespace {

const std::vector<GlowTap> kTaps = {{0, 0, 128}, {3, 0, 77},   {-3, 0, 77}, {0, 3, 77}, {0, -3, 77},
                                    {6, 6, 38},  {-6, -6, 38}, {6, -6, 38}, {-6, 6, 38}};

// One lit texel lands on each tap at the tap's share, and nowhere else; light beyond full
// stops at full.
TEST(GlowSpread, ALitTexelLandsOnEachTapAtItsShare) {
  constexpr int w = 20, h = 16;
  std::vector<uint32_t> in(w * h, 0), out;
  std::vector<std::pair<int, int>> lit;
  in[8 * w + 10] = 0xff8000;  // orange
  const PixelRect all{0, 0, w, h};
  SpreadGlow(in.data(), w, h, kTaps, {&all, 1}, out, lit);
  int litTexels = 0;
  for (int i = 0; i < w * h; ++i) litTexels += out[static_cast<size_t>(i)] != 0;
  EXPECT_EQ(litTexels, 9);
  for (const GlowTap& t : kTaps) {
    const uint32_t p = out[static_cast<size_t>((8 + t.dy) * w + 10 + t.dx)];
    EXPECT_EQ(p >> 16, 255u * static_cast<uint32_t>(t.weight) / 255) << t.dx << "," << t.dy;
    EXPECT_EQ(p >> 8 & 0xff, 128u * static_cast<uint32_t>(t.weight) / 255);
    EXPECT_EQ(p & 0xff, 0u);
  }
  EXPECT_EQ(lit[8], std::make_pair(7, 14));
  EXPECT_EQ(lit[2], std::make_pair(4, 17));
  EXPECT_GE(lit[0].first, lit[0].second);  // nothing on the top row

  // Outside the areas asked for, nothing is spread.
  const PixelRect left{0, 0, 10, h};
  SpreadGlow(in.data(), w, h, kTaps, {&left, 1}, out, lit);
  for (int y = 0; y < h; ++y)
    for (int x = 10; x < w; ++x) EXPECT_EQ(out[static_cast<size_t>(y * w + x)], 0u);

  // Two bright texels whose taps meet add up to full and stop there.
  std::fill(in.begin(), in.end(), 0);
  in[8 * w + 7] = in[8 * w + 13] = 0xffffff;
  SpreadGlow(in.data(), w, h, kTaps, {&all, 1}, out, lit);
  EXPECT_EQ(out[8 * w + 10], (255u * 154 / 255) * 0x010101u);
  in[8 * w + 10] = 0xffffff;
  SpreadGlow(in.data(), w, h, kTaps, {&all, 1}, out, lit);
  EXPECT_EQ(out[8 * w + 10], 0xffffffu);
}

// Against the spread worked out one texel, one tap and one channel at a time, on scattered
// light of every brightness (a saturated cluster among them), over areas that cut through it
// and meet the edges: every texel the same, and each row's lit texels found.
TEST(GlowSpread, EveryTexelIsItsTapsSumCutAtFull) {
  constexpr int w = 41, h = 29;
  std::vector<uint32_t> in(w * h, 0), out;
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  for (int i = 0; i < 90; ++i) in[next() % in.size()] = next() & 0xffffff;
  for (int y = 10; y < 14; ++y)
    for (int x = 18; x < 23; ++x) in[static_cast<size_t>(y * w + x)] = 0xfff0e0;
  const std::vector<PixelRect> areas = {{0, 0, 17, 12}, {17, 0, 24, 29}, {0, 20, 9, 9}};
  std::vector<std::pair<int, int>> lit;
  SpreadGlow(in.data(), w, h, kTaps, areas, out, lit);
  auto inside = [&](int x, int y) {
    return std::any_of(areas.begin(), areas.end(),
                       [&](const PixelRect& a) { return x >= a.x && x < a.x + a.w && y >= a.y && y < a.y + a.h; });
  };
  int saturated = 0;
  for (int y = 0; y < h; ++y) {
    std::pair<int, int> want{w, 0};
    for (int x = 0; x < w; ++x) {
      uint32_t expected = 0;
      if (inside(x, y))
        for (int shift : {0, 8, 16}) {
          int sum = 0;
          for (const GlowTap& t : kTaps) {
            const int sx = x - t.dx, sy = y - t.dy;
            if (sx >= 0 && sy >= 0 && sx < w && sy < h)
              sum += static_cast<int>(in[static_cast<size_t>(sy * w + sx)] >> shift & 0xff) * t.weight;
          }
          expected |= static_cast<uint32_t>(std::min(255, sum / 255)) << shift;
          saturated += sum / 255 > 255;
        }
      ASSERT_EQ(out[static_cast<size_t>(y * w + x)], expected) << x << "," << y;
      if (expected) want = {std::min(want.first, x), x + 1};
    }
    EXPECT_EQ(lit[static_cast<size_t>(y)], want) << "row " << y;
  }
  EXPECT_GT(saturated, 0);
  // Spread a band of rows at a time, over what an earlier spread left, it is the same.
  std::vector<uint32_t> bands(out.size(), 0xdeadbeef);
  std::vector<std::pair<int, int>> bandLit(lit.size(), {3, 4});
  for (const auto& [from, to] : {std::pair{0, 7}, std::pair{7, 8}, std::pair{8, 20}, std::pair{20, h}})
    SpreadGlowRows(in.data(), w, h, kTaps, areas, from, to, bands.data(), bandLit.data());
  EXPECT_EQ(bands, out);
  EXPECT_EQ(bandLit, lit);
}

// The taps the drawers share: the view's height sets how far the copies reach.
TEST(GlowSpread, TheTapsReachFartherOnATallerView) {
  const auto taps = GlowTapsFor(1920);
  EXPECT_EQ(std::vector<GlowTap>(taps.begin(), taps.end()).size(), kTaps.size());
  for (size_t i = 0; i < taps.size(); ++i)
    EXPECT_TRUE(taps[i].dx == kTaps[i].dx && taps[i].dy == kTaps[i].dy && taps[i].weight == kTaps[i].weight) << i;
  EXPECT_EQ(GlowTapsFor(640)[1].dx, 1);
  EXPECT_EQ(GlowShares(kTaps), 3);  // 588 / 255 of full, in whole shares
  EXPECT_EQ(GlowMargin(kTaps), 7);
}

// A glowing part grows by the same texels along both sides, set by its narrower one: a bar's
// light spills past its ends no further than past its edges, so a gap between bars stays open,
// and a round part (the slime) grows a third and more of itself, plus a texel.
TEST(GlowSpread, APartGrowsAlikeOnBothSides) {
  const GlowSize round = GlowSizeOf(14, 14);
  EXPECT_FLOAT_EQ(round.w, 14 * 1.35f + 1);
  EXPECT_FLOAT_EQ(round.h, round.w);
  for (const auto& [w, h] : {std::pair{96.0f, 5.0f}, std::pair{5.0f, 96.0f}}) {
    const GlowSize bar = GlowSizeOf(w, h);
    EXPECT_FLOAT_EQ(bar.w - w, bar.h - h) << w << "x" << h;
    EXPECT_FLOAT_EQ(bar.w - w, GlowSizeOf(5, 5).w - 5) << w << "x" << h;
  }
}

// A halo added its number of shares gives the light the spread gives the same picture, to
// within rounding, and stops at full where the spread does; the margin holds all of it.
TEST(GlowSpread, AHaloAddedInItsSharesIsTheSpread) {
  PixelImage small;
  small.width = 14;
  small.height = 5;
  small.rgba.assign(static_cast<size_t>(small.width * small.height) * 4, 0);
  auto set = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    uint8_t* p = &small.rgba[static_cast<size_t>(y * small.width + x) * 4];
    p[0] = r, p[1] = g, p[2] = b, p[3] = a;
  };
  for (int y = 1; y < 4; ++y)
    for (int x = 0; x < 7; ++x) set(x, y, 255, 255, 255, 255);  // a solid white block: the spread passes full
  set(12, 2, 200, 100, 0, 128);                                 // a faint orange texel alone
  const int margin = GlowMargin(kTaps), shares = GlowShares(kTaps);
  const PixelImage halo = GlowHalo(small, kTaps, margin, shares);
  ASSERT_EQ(halo.width, small.width + 2 * margin);
  ASSERT_EQ(halo.height, small.height + 2 * margin);

  // The same picture as the desktop's glow target holds it: its colour by its alpha, on black.
  const int w = halo.width, h = halo.height;
  std::vector<uint32_t> in(static_cast<size_t>(w * h), 0), out;
  std::vector<std::pair<int, int>> lit;
  for (int y = 0; y < small.height; ++y)
    for (int x = 0; x < small.width; ++x) {
      const uint8_t* p = &small.rgba[static_cast<size_t>(y * small.width + x) * 4];
      const auto c = [&](int k) { return static_cast<uint32_t>(p[k] * p[3] / 255); };
      in[static_cast<size_t>((y + margin) * w + x + margin)] = c(0) << 16 | c(1) << 8 | c(2);
    }
  const PixelRect all{0, 0, w, h};
  SpreadGlow(in.data(), w, h, kTaps, {&all, 1}, out, lit);
  int full = 0, faint = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t want = out[static_cast<size_t>(y * w + x)];
      const uint8_t* got = &halo.rgba[static_cast<size_t>(y * w + x) * 4];
      EXPECT_EQ(got[3], 255);
      for (int k = 0; k < 3; ++k) {
        const int spread = static_cast<int>(want >> (16 - 8 * k) & 0xff);
        const int added = std::min(255, got[k] * shares);
        EXPECT_NEAR(added, spread, shares) << x << "," << y << " channel " << k;
        full += spread == 255;
        faint += spread > 0 && spread < 40;
      }
    }
  EXPECT_GT(full, 0);
  EXPECT_GT(faint, 0);
  // Nothing reaches the halo's outermost ring: the margin is wide enough.
  for (int x = 0; x < w; ++x) EXPECT_EQ(halo.rgba[static_cast<size_t>(x) * 4], 0);
}

// The rectangles the drawer adds cover every pixel an enlargement of the glow lights, once.
TEST(GlowSpread, TheLitRectanglesHoldAllTheLightOnce) {
  constexpr int w = 24, h = 14;
  std::vector<uint32_t> in(w * h, 0), out;
  std::vector<std::pair<int, int>> lit;
  in[2 * w + 3] = 0x406080;
  in[9 * w + 18] = 0xffffff;
  in[13 * w + 0] = 0x010101;  // faint, on the edge
  const PixelRect all{0, 0, w, h};
  SpreadGlow(in.data(), w, h, kTaps, {&all, 1}, out, lit);
  for (const auto& [sx, sy, viewW, viewH] : {std::tuple{4.0f, 4.0f, 96, 56}, std::tuple{4.5f, 4.25f, 108, 59}}) {
    std::vector<uint32_t> full(static_cast<size_t>(viewW) * static_cast<size_t>(viewH), 0);
    UpsampleGlow(out, w, h, sx, sy, {0, 0, viewW, viewH}, full.data(), viewW);
    std::vector<PixelRect> rects;
    LitRects(lit, w, sx, sy, viewW, viewH, rects);
    std::vector<int> hits(full.size(), 0);
    for (const PixelRect& r : rects)
      for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) ++hits[static_cast<size_t>(y * viewW + x)];
    int lightPixels = 0;
    for (size_t i = 0; i < full.size(); ++i) {
      ASSERT_LE(hits[i], 1) << "pixel " << i % viewW << "," << i / viewW << " added twice";
      if (full[i]) {
        ++lightPixels;
        ASSERT_EQ(hits[i], 1) << "light at " << i % viewW << "," << i / viewW << " left out";
      }
    }
    EXPECT_GT(lightPixels, 0);
    // And the rectangles are not the whole view: most of it stays unlit.
    int covered = 0;
    for (int n : hits) covered += n;
    EXPECT_LT(covered, viewW * viewH / 2);
  }
}

// The marked tiles come back as rectangles that cover their texels once and nothing else, cut
// to the texture at its last row and column; a block of tiles is one rectangle, however many
// rows it spans, and a run that differs from the one above starts a rectangle of its own.
TEST(GlowSpread, MarkedTilesBecomeFewRectanglesCoveringThemOnce) {
  constexpr int cols = 5, rows = 4, tile = 4, w = 18, h = 14;  // the last column and row cut short
  constexpr uint8_t kA = 1, kB = 2;
  // Row by row: an A block over three rows with a lone A beside it, a wider A run below; B
  // twice down the cut last column with a gap between, and in a corner.
  const std::vector<uint8_t> tiles = {
      kA, kA, 0,  0,  kB,  //
      kA, kA, 0,  kA, kB,  //
      kA, kA, 0,  0,  0,   //
      kB, kA, kA, kA, kA | kB,
  };
  for (const auto& [what, count] : {std::pair{kA, 3}, std::pair{kB, 3}}) {
    std::vector<PixelRect> runs;
    MarkedRuns(tiles, cols, rows, what, tile, w, h, runs);
    EXPECT_EQ(static_cast<int>(runs.size()), count) << "mark " << int{what};
    std::vector<int> hits(w * h, 0);
    for (const PixelRect& r : runs) {
      ASSERT_FALSE(r.empty());
      ASSERT_LE(r.x + r.w, w);
      ASSERT_LE(r.y + r.h, h);
      for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) ++hits[static_cast<size_t>(y * w + x)];
    }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const bool marked = (tiles[static_cast<size_t>(y / tile * cols + x / tile)] & what) != 0;
        ASSERT_EQ(hits[static_cast<size_t>(y * w + x)], marked ? 1 : 0) << "texel " << x << "," << y;
      }
  }
  std::vector<PixelRect> block;
  MarkedRuns(tiles, cols, rows, kA, tile, w, h, block);
  EXPECT_EQ(block.front(), (PixelRect{0, 0, 8, 12}));  // three rows of the same run
  EXPECT_EQ(block.back(), (PixelRect{4, 12, 14, 2}));  // cut to the texture
}

// The texels an enlargement reads hold every lit texel with the texels about it, and no
// rectangle overlaps another.
TEST(GlowSpread, TheTexelRectanglesHoldEveryLitTexelAndItsNeighbours) {
  constexpr int w = 30, h = 12;
  std::vector<std::pair<int, int>> lit(h, {w, 0});
  lit[2] = {5, 9};
  lit[3] = {5, 9};
  lit[4] = {6, 8};
  lit[9] = {0, 30};  // a whole row, at the edge below
  lit[11] = {20, 21};
  std::vector<PixelRect> rects;
  LitTexelRects(lit, w, rects);
  std::vector<int> cover(w * h, 0);
  for (const PixelRect& r : rects)
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) ++cover[static_cast<size_t>(y * w + x)];
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bool near = false;
      for (int dy = -1; dy <= 1; ++dy) {
        const int r = y + dy;
        if (r < 0 || r >= h) continue;
        near |= x + 1 >= lit[static_cast<size_t>(r)].first && x - 1 < lit[static_cast<size_t>(r)].second;
      }
      EXPECT_LE(cover[static_cast<size_t>(y * w + x)], 1) << x << "," << y;
      if (near) {
        EXPECT_EQ(cover[static_cast<size_t>(y * w + x)], 1) << x << "," << y;
      }
    }
  EXPECT_EQ(cover[0], 0);                             // far from any light
  EXPECT_EQ(cover[6 * w + 10], 0);                    // between the lit rows, beyond their neighbours
  EXPECT_EQ(rects.front(), (PixelRect{4, 1, 6, 4}));  // rows 1-4 reach alike
}

// In the light texture's order (red and blue change places) a wide picture, mostly opaque, is
// laid as in the picture's own order, texel for texel, mirrored or not, with its clear and
// half-clear texels blended over what lies beneath.
TEST(GlowSpread, AWidePictureIsLaidAlikeInEitherOrder) {
  PixelImage pic;
  pic.width = 13;
  pic.height = 2;
  pic.rgba.resize(13 * 2 * 4);
  for (int i = 0; i < 13 * 2; ++i) {
    uint8_t* p = &pic.rgba[static_cast<size_t>(i) * 4];
    p[0] = static_cast<uint8_t>(19 * i), p[1] = static_cast<uint8_t>(255 - 7 * i), p[2] = static_cast<uint8_t>(90 + i);
    p[3] = i == 6 ? 0 : i == 9 ? 100 : 255;
  }
  constexpr int w = 16, h = 4;
  auto swap = [](uint32_t v) { return (v & 0xff) << 16 | (v & 0xff00) | (v >> 16 & 0xff); };
  for (const bool mirrored : {false, true}) {
    const GlowPlace at{1.5f, 1, 13, 2, 0, mirrored, false, 240, 255, 128, 255};
    std::vector<uint32_t> own(w * h, 0x203040), light(w * h, swap(0x203040));
    LayGlow(pic, at, own.data(), w, h);
    LayGlow(pic, at, light.data(), w, h, 0, h, {0, 8, 16});
    for (int i = 0; i < w * h; ++i) EXPECT_EQ(light[static_cast<size_t>(i)], swap(own[static_cast<size_t>(i)])) << i;
  }
}

// A round glow's rows, each reaching a little further than the one above, are drawn as their
// bounds; a glow far below keeps its own rectangle, as the rows between would cost more than a
// second one. Every texel of the rows is still drawn, and once.
TEST(GlowSpread, ARoundGlowsRowsAreGatheredAndAFarOneKeptApart) {
  constexpr int w = 60, h = 80;
  std::vector<std::pair<int, int>> lit(h, {w, 0});
  for (int y = 2; y < 22; ++y) {
    const int half = static_cast<int>(std::sqrt(100.0 - (y - 12) * (y - 12)));
    lit[static_cast<size_t>(y)] = {20 - half, 21 + half};
  }
  for (int y = 70; y < 74; ++y) lit[static_cast<size_t>(y)] = {0, w};  // a bar, far below
  std::vector<PixelRect> rows, rects;
  LitTexelRects(lit, w, rows);
  rects = rows;
  GatherRects(rects, 32);
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0], (PixelRect{9, 1, 23, 22}));  // the disc's rows and their neighbours
  EXPECT_EQ(rects[1], (PixelRect{0, 69, w, 6}));
  std::vector<int> cover(w * h, 0);
  for (const PixelRect& r : rects)
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) ++cover[static_cast<size_t>(y * w + x)];
  for (const PixelRect& r : rows)
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) EXPECT_EQ(cover[static_cast<size_t>(y * w + x)], 1) << x << "," << y;
  EXPECT_EQ(*std::max_element(cover.begin(), cover.end()), 1);
}

// A glowing picture laid small, as the renderer copies it: texel for texel at its own size,
// cut to whole texels, coloured and mirrored, over what lies beneath; at another size (a
// stand-in) or turned, it is sampled smoothly into the same place.
TEST(GlowSpread, APictureIsLaidWhereTheRendererWouldCopyIt) {
  PixelImage pic;
  pic.width = 4;
  pic.height = 3;
  pic.rgba.assign(4 * 3 * 4, 0);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      uint8_t* p = &pic.rgba[static_cast<size_t>(y * 4 + x) * 4];
      p[0] = static_cast<uint8_t>(60 * x), p[1] = 200, p[2] = 255, p[3] = x == 3 ? 128 : 255;
    }
  constexpr int w = 10, h = 8;
  auto texel = [](const std::vector<uint32_t>& img, int x, int y) { return img[static_cast<size_t>(y * w + x)]; };
  std::vector<uint32_t> glow(w * h, 0x000040);
  LayGlow(pic, {2.7f, 3.2f, 4.9f, 3.5f, 0, false, false, 255, 128, 255, 255}, glow.data(), w, h);
  EXPECT_EQ(texel(glow, 1, 3), 0x000040u);         // left of the picture: untouched
  EXPECT_EQ(texel(glow, 2, 3), 0x006400u | 0xff);  // its first texel: red 0, green halved, opaque
  EXPECT_EQ(texel(glow, 4, 5), 0x786400u | 0xff);
  // The last column is half clear: half its colour (180, 100, 255) over half the blue beneath.
  EXPECT_EQ(texel(glow, 5, 4), 0x5a32a0u);
  EXPECT_EQ(texel(glow, 6, 4), 0x000040u);  // cut to four texels wide
  EXPECT_EQ(texel(glow, 2, 6), 0x000040u);  // and three high

  // Laid for a texture that keeps blue in its top channel: red and blue change places.
  std::vector<uint32_t> swapped(w * h, 0x400000);
  LayGlow(pic, {2.7f, 3.2f, 4.9f, 3.5f, 0, false, false, 255, 128, 255, 255}, swapped.data(), w, h, 0, h, {0, 8, 16});
  EXPECT_EQ(texel(swapped, 5, 4), 0xa0325au);
  EXPECT_EQ(texel(swapped, 4, 5), 0xff6478u);

  std::vector<uint32_t> mirrored(w * h, 0);
  LayGlow(pic, {2, 3, 4, 3, 0, true, false, 255, 255, 255, 255}, mirrored.data(), w, h);
  EXPECT_EQ(texel(mirrored, 5, 3) >> 16, 0u);  // the first column, on the right
  EXPECT_EQ(texel(mirrored, 3, 3) >> 16, 120u);

  // Laid a band of rows at a time, it is the same, and nothing outside the band is touched.
  std::vector<uint32_t> banded(w * h, 0x000040);
  LayGlow(pic, {2.7f, 3.2f, 4.9f, 3.5f, 0, false, false, 255, 128, 255, 255}, banded.data(), w, h, 0, 4);
  EXPECT_EQ(texel(banded, 4, 5), 0x000040u);
  LayGlow(pic, {2.7f, 3.2f, 4.9f, 3.5f, 0, false, false, 255, 128, 255, 255}, banded.data(), w, h, 4, h);
  EXPECT_EQ(banded, glow);

  // Laid at twice its size, smoothly, it covers the same colours in twice the place; turned a
  // half turn, upright is upside down.
  std::vector<uint32_t> big(w * h, 0);
  LayGlow(pic, {1, 1, 8, 6, 0, false, false, 255, 255, 255, 255}, big.data(), w, h);
  EXPECT_EQ(texel(big, 0, 1), 0u);
  EXPECT_EQ(texel(big, 3, 3) & 0xffff, 0xc8ffu);
  EXPECT_LT(texel(big, 1, 1) & 0xff, 0xffu);                  // its edge fades out smoothly
  EXPECT_LT(texel(big, 2, 3) >> 16, texel(big, 5, 3) >> 16);  // red grows to the right
  std::vector<uint32_t> turned(w * h, 0), flipped(w * h, 0);
  LayGlow(pic, {2, 3, 4, 3, 180, false, false, 255, 255, 255, 255}, turned.data(), w, h);
  LayGlow(pic, {2, 3, 4, 3, 0, true, true, 255, 255, 255, 255}, flipped.data(), w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int shift : {0, 8, 16})
        EXPECT_NEAR(static_cast<int>(texel(turned, x, y) >> shift & 0xff),
                    static_cast<int>(texel(flipped, x, y) >> shift & 0xff), 2)
            << x << "," << y;
}

// Enlarged smoothly, a flat glow stays flat, and a step between two texels is a ramp.
TEST(GlowSpread, AnEnlargementIsSmooth) {
  std::vector<uint32_t> src = {0x000000, 0x000000, 0xc8c8c8, 0xc8c8c8};  // 2 x 2: dark row, light row
  std::vector<uint32_t> dst(8 * 8, 0);
  UpsampleGlow(src, 2, 2, 4, 4, {0, 0, 8, 8}, dst.data(), 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 1; x < 8; ++x) EXPECT_EQ(dst[static_cast<size_t>(y * 8 + x)], dst[static_cast<size_t>(y * 8)]);
  EXPECT_EQ(dst[0], 0u);
  EXPECT_EQ(dst[7 * 8], 0xc8c8c8u);
  for (int y = 1; y < 8; ++y)
    EXPECT_GE(dst[static_cast<size_t>(y * 8)] & 0xff, dst[static_cast<size_t>((y - 1) * 8)] & 0xff);
  EXPECT_GT(dst[4 * 8] & 0xff, 0u);
  EXPECT_LT(dst[3 * 8] & 0xff, 0xc8u);
}

// Each pixel of an enlargement is its four texels mixed along the row, then between the rows,
// in whole 256ths: checked on odd widths and an offset part of the view, where pixels do not
// come in pairs, against the mix worked out one pixel and one channel at a time.
TEST(GlowSpread, EveryEnlargedPixelIsTheMixOfItsFourTexels) {
  constexpr int w = 5, h = 3;
  constexpr float scale = 3;
  std::vector<uint32_t> src(w * h);
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint32_t>(i * 0x3b1f47 + 0x0a2c05) & 0xffffff;
  auto sample = [](int pixel, int texels) {
    const float s = (static_cast<float>(pixel) + 0.5f) / scale - 0.5f, f = std::floor(s);
    return std::tuple{std::clamp(static_cast<int>(f), 0, texels - 1),
                      std::clamp(static_cast<int>(f) + 1, 0, texels - 1),
                      std::clamp(static_cast<int>(std::lround((s - f) * 256)), 0, 256)};
  };
  auto expected = [&](int x, int y) {
    const auto [xa, xb, kx] = sample(x, w);
    const auto [ya, yb, ky] = sample(y, h);
    uint32_t v = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      auto at = [&](int tx, int ty) { return static_cast<int>(src[static_cast<size_t>(ty * w + tx)] >> shift & 0xff); };
      const int upper = (at(xa, ya) * (256 - kx) + at(xb, ya) * kx) >> 8;
      const int lower = (at(xa, yb) * (256 - kx) + at(xb, yb) * kx) >> 8;
      v |= static_cast<uint32_t>((upper * (256 - ky) + lower * ky) >> 8) << shift;
    }
    return v;
  };
  constexpr int viewW = 15, viewH = 9;
  for (const PixelRect part : {PixelRect{0, 0, viewW, viewH}, PixelRect{2, 1, 7, 5}, PixelRect{14, 3, 1, 4}}) {
    std::vector<uint32_t> view(viewW * viewH, 0xdeadbeef);
    UpsampleGlow(src, w, h, scale, scale, part, view.data(), viewW);
    for (int y = 0; y < viewH; ++y)
      for (int x = 0; x < viewW; ++x) {
        const bool inside = x >= part.x && x < part.x + part.w && y >= part.y && y < part.y + part.h;
        EXPECT_EQ(view[static_cast<size_t>(y * viewW + x)], inside ? expected(x, y) : 0xdeadbeef) << x << "," << y;
      }
  }
}

// Added to a picture, the enlarged glow lands on each channel where that picture keeps it, and
// each byte stops at full.
TEST(GlowSpread, AddedLightStopsAtFullInEachChannel) {
  auto addEachByte = [](uint32_t a, uint32_t b) {
    uint32_t sum = 0;
    for (int shift = 0; shift < 32; shift += 8)
      sum |= std::min<uint32_t>(255, (a >> shift & 0xff) + (b >> shift & 0xff)) << shift;
    return sum;
  };
  // One texel to one pixel: the light is added byte by byte, with no carry into the next.
  const uint32_t pairs[][2] = {{0x00000000, 0xffffff}, {0x80808080, 0x808080}, {0x7f7f7f7f, 0x010101},
                               {0xff00ff00, 0xff0001}, {0x12345678, 0xbcdef0}, {0xfe01fe01, 0xfe02fe}};
  for (const auto& [a, b] : pairs) {
    uint32_t pixel = a;
    AddGlow({b}, 1, 1, 1, 1, {0, 0, 1, 1}, &pixel, 1, {});
    EXPECT_EQ(pixel, addEachByte(a, b)) << std::hex << a << " + " << b;
  }

  std::vector<uint32_t> glow = {0x204060, 0xffffff, 0x000000, 0x102030};
  std::vector<uint32_t> enlarged(6 * 6, 0);
  UpsampleGlow(glow, 2, 2, 3, 3, {0, 0, 6, 6}, enlarged.data(), 6);
  for (const GlowChannels order : {GlowChannels{16, 8, 0}, GlowChannels{0, 8, 16}}) {
    std::vector<uint32_t> picture(6 * 6);
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = 0xff000000u | static_cast<uint32_t>(i * 0x070b0d);
    std::vector<uint32_t> lit = picture;
    AddGlow(glow, 2, 2, 3, 3, {0, 0, 6, 6}, lit.data(), 6, order);
    for (size_t i = 0; i < picture.size(); ++i) {
      const uint32_t e = enlarged[i];
      const uint32_t in = (e >> 16 & 0xff) << order.r | (e >> 8 & 0xff) << order.g | (e & 0xff) << order.b;
      EXPECT_EQ(lit[i], addEachByte(picture[i], in)) << i;
    }
  }
}

}  // namespace
}  // namespace gloop
