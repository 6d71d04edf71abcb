#include "platform/GlowSpread.h"

#include <algorithm>
#include <cmath>

namespace gloop {

void SpreadGlow(const uint32_t* in, int w, int h, std::span<const GlowTap> taps, std::span<const PixelRect> areas,
                std::vector<uint32_t>& out, std::vector<std::pair<int, int>>& litRows) {
  out.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  litRows.assign(static_cast<size_t>(std::max(0, h)), {w, 0});
  for (const PixelRect& a : areas) {
    const int x0 = std::max(0, a.x), x1 = std::min(w, a.x + a.w);
    const int y0 = std::max(0, a.y), y1 = std::min(h, a.y + a.h);
    for (int y = y0; y < y1; ++y) {
      auto& lit = litRows[static_cast<size_t>(y)];
      for (int x = x0; x < x1; ++x) {
        uint32_t r = 0, g = 0, b = 0;
        for (const GlowTap& t : taps) {
          const int sx = x - t.dx, sy = y - t.dy;
          if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
          const uint32_t p = in[static_cast<size_t>(sy) * static_cast<size_t>(w) + static_cast<size_t>(sx)];
          const auto k = static_cast<uint32_t>(t.weight);
          r += (p >> 16 & 0xff) * k;
          g += (p >> 8 & 0xff) * k;
          b += (p & 0xff) * k;
        }
        r = std::min<uint32_t>(255, r / 255);
        g = std::min<uint32_t>(255, g / 255);
        b = std::min<uint32_t>(255, b / 255);
        const uint32_t v = r << 16 | g << 8 | b;
        out[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = v;
        if (v) lit = {std::min(lit.first, x), std::max(lit.second, x + 1)};
      }
    }
  }
}

void LitRects(const std::vector<std::pair<int, int>>& litRows, int w, float scaleX, float scaleY, int viewW, int viewH,
              std::vector<PixelRect>& rects) {
  rects.clear();
  const int h = static_cast<int>(litRows.size());
  auto unite = [](std::pair<int, int> a, std::pair<int, int> b) {
    return std::pair{std::min(a.first, b.first), std::max(a.second, b.second)};
  };
  PixelRect open{};
  for (int y = 0; y < viewH; ++y) {
    // The two texel rows this pixel row is mixed from, and the pixels their lit texels reach.
    const float s = (static_cast<float>(y) + 0.5f) / scaleY - 0.5f;
    const int a = std::clamp(static_cast<int>(std::floor(s)), 0, h - 1), b = std::min(a + 1, h - 1);
    const auto lit = h > 0 ? unite(litRows[static_cast<size_t>(a)], litRows[static_cast<size_t>(b)]) : std::pair{w, 0};
    PixelRect row{};
    if (lit.second > lit.first) {
      const int x0 = std::max(0, static_cast<int>(std::floor(static_cast<float>(lit.first - 1) * scaleX)));
      const int x1 = std::min(viewW, static_cast<int>(std::ceil(static_cast<float>(lit.second + 1) * scaleX)));
      row = {x0, y, x1 - x0, 1};
    }
    if (!open.empty() && !row.empty() && row.x == open.x && row.w == open.w) {
      ++open.h;
      continue;
    }
    if (!open.empty()) rects.push_back(open);
    open = row;
  }
  if (!open.empty()) rects.push_back(open);
}

namespace {

// For each pixel along one axis, the two texels about its centre and the second's share, of 256.
struct Sample {
  int a, b, share;
};

void Samples(int from, int to, float scale, int texels, std::vector<Sample>& out) {
  out.clear();
  for (int i = from; i < to; ++i) {
    const float s = (static_cast<float>(i) + 0.5f) / scale - 0.5f;
    const float f = std::floor(s);
    const int a = std::clamp(static_cast<int>(f), 0, texels - 1);
    const int b = std::clamp(static_cast<int>(f) + 1, 0, texels - 1);
    out.push_back({a, b, std::clamp(static_cast<int>(std::lround((s - f) * 256)), 0, 256)});
  }
}

uint32_t Mix(uint32_t p, uint32_t q, int share) {
  const auto k = static_cast<uint32_t>(share), j = 256 - k;
  const uint32_t rb = ((p & 0xff00ff) * j + (q & 0xff00ff) * k) >> 8 & 0xff00ff;
  const uint32_t g = ((p & 0xff00) * j + (q & 0xff00) * k) >> 8 & 0xff00;
  return rb | g;
}

}  // namespace

void UpsampleGlow(const std::vector<uint32_t>& src, int w, int h, float scaleX, float scaleY, PixelRect to,
                  uint32_t* dst, int dstPitch) {
  if (w <= 0 || h <= 0 || to.empty()) return;
  thread_local std::vector<Sample> cols, rows;
  thread_local std::vector<uint32_t> upper, lower;
  Samples(to.x, to.x + to.w, scaleX, w, cols);
  Samples(to.y, to.y + to.h, scaleY, h, rows);
  upper.resize(static_cast<size_t>(to.w));
  lower.resize(static_cast<size_t>(to.w));
  // Each pair of texel rows, widened once: the pixel rows between them only mix the two.
  auto widen = [&](int row, std::vector<uint32_t>& line) {
    const uint32_t* s = &src[static_cast<size_t>(row) * static_cast<size_t>(w)];
    for (int i = 0; i < to.w; ++i) {
      const Sample& c = cols[static_cast<size_t>(i)];
      line[static_cast<size_t>(i)] = Mix(s[c.a], s[c.b], c.share);
    }
  };
  int upperRow = -1, lowerRow = -1;
  for (int j = 0; j < to.h; ++j) {
    const Sample& r = rows[static_cast<size_t>(j)];
    if (r.a != upperRow) {
      if (r.a == lowerRow) {
        std::swap(upper, lower);
        lowerRow = -1;
      } else {
        widen(r.a, upper);
      }
      upperRow = r.a;
    }
    if (r.b != lowerRow) {
      widen(r.b, lower);
      lowerRow = r.b;
    }
    uint32_t* line = dst + static_cast<size_t>(to.y + j) * static_cast<size_t>(dstPitch) + static_cast<size_t>(to.x);
    for (int i = 0; i < to.w; ++i) line[i] = Mix(upper[static_cast<size_t>(i)], lower[static_cast<size_t>(i)], r.share);
  }
}

}  // namespace gloop
