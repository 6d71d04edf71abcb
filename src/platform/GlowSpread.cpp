#include "platform/GlowSpread.h"

#include <algorithm>
#include <cmath>

namespace gloop {

void SpreadGlow(const uint32_t* in, int w, int h, std::span<const GlowTap> taps, std::span<const PixelRect> areas,
                std::vector<uint32_t>& out, std::vector<std::pair<int, int>>& litRows) {
  const size_t n = static_cast<size_t>(std::max(0, w)) * static_cast<size_t>(std::max(0, h));
  out.assign(n, 0);
  litRows.assign(static_cast<size_t>(std::max(0, h)), {w, 0});
  // Each lit texel adds its share to where each tap carries it: the glows are a small part of
  // the areas, so this visits far fewer texels than gathering every tap for every texel. The
  // sums, 21 bits a channel, stop at full only once all are in.
  thread_local std::vector<uint64_t> sums;
  sums.assign(n, 0);
  auto clip = [&](const PixelRect& a) {
    return PixelRect{std::max(0, a.x), std::max(0, a.y), std::min(w, a.x + a.w) - std::max(0, a.x),
                     std::min(h, a.y + a.h) - std::max(0, a.y)};
  };
  for (const PixelRect& area : areas) {
    const PixelRect a = clip(area);
    for (int y = a.y; y < a.y + a.h; ++y)
      for (int x = a.x; x < a.x + a.w; ++x) {
        const uint32_t p = in[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
        if (!p) continue;
        const uint64_t packed = uint64_t{p >> 16 & 0xff} << 42 | uint64_t{p >> 8 & 0xff} << 21 | (p & 0xff);
        for (const GlowTap& t : taps) {
          const int tx = x + t.dx, ty = y + t.dy;
          if (tx < 0 || ty < 0 || tx >= w || ty >= h) continue;
          sums[static_cast<size_t>(ty) * static_cast<size_t>(w) + static_cast<size_t>(tx)] +=
              packed * static_cast<uint64_t>(t.weight);
        }
      }
  }
  constexpr uint64_t kChannel = (uint64_t{1} << 21) - 1;
  for (const PixelRect& area : areas) {
    const PixelRect a = clip(area);
    for (int y = a.y; y < a.y + a.h; ++y) {
      auto& lit = litRows[static_cast<size_t>(y)];
      for (int x = a.x; x < a.x + a.w; ++x) {
        const size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
        const uint64_t sum = sums[i];
        if (!sum) continue;
        const auto channel = [&](int shift) {
          return static_cast<uint32_t>(std::min<uint64_t>(255, (sum >> shift & kChannel) / 255));
        };
        const uint32_t v = channel(42) << 16 | channel(21) << 8 | channel(0);
        out[i] = v;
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

namespace {

// Brings `src` up smoothly over `to`, handing each pixel row and its values to `put`.
template <class Put>
void Enlarge(const std::vector<uint32_t>& src, int w, int h, float scaleX, float scaleY, PixelRect to, Put put) {
  if (w <= 0 || h <= 0 || to.empty()) return;
  thread_local std::vector<Sample> cols, rows;
  thread_local std::vector<uint32_t> upper, lower, line;
  Samples(to.x, to.x + to.w, scaleX, w, cols);
  Samples(to.y, to.y + to.h, scaleY, h, rows);
  upper.resize(static_cast<size_t>(to.w));
  lower.resize(static_cast<size_t>(to.w));
  line.resize(static_cast<size_t>(to.w));
  // Each pair of texel rows, widened once: the pixel rows between them only mix the two.
  auto widen = [&](int row, std::vector<uint32_t>& out) {
    const uint32_t* s = &src[static_cast<size_t>(row) * static_cast<size_t>(w)];
    for (int i = 0; i < to.w; ++i) {
      const Sample& c = cols[static_cast<size_t>(i)];
      out[static_cast<size_t>(i)] = Mix(s[c.a], s[c.b], c.share);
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
    for (int i = 0; i < to.w; ++i)
      line[static_cast<size_t>(i)] = Mix(upper[static_cast<size_t>(i)], lower[static_cast<size_t>(i)], r.share);
    put(to.y + j, line.data());
  }
}

}  // namespace

void UpsampleGlow(const std::vector<uint32_t>& src, int w, int h, float scaleX, float scaleY, PixelRect to,
                  uint32_t* dst, int dstPitch) {
  Enlarge(src, w, h, scaleX, scaleY, to, [&](int y, const uint32_t* values) {
    std::copy(values, values + to.w, dst + static_cast<size_t>(y) * static_cast<size_t>(dstPitch) + to.x);
  });
}

uint32_t AddBytes(uint32_t a, uint32_t b) {
  // Four bytes at once: the low seven bits of each added, then each byte's top bit and carry.
  constexpr uint32_t kTop = 0x80808080;
  const uint32_t low = (a & ~kTop) + (b & ~kTop);
  const uint32_t top = (a ^ b) & kTop;
  const uint32_t over = ((a & b) | (top & low)) & kTop;  // a byte past 255
  return (low ^ top) | ((over << 1) - (over >> 7));
}

void AddGlow(const std::vector<uint32_t>& src, int w, int h, float scaleX, float scaleY, PixelRect to, uint32_t* dst,
             int dstPitch, GlowChannels channels) {
  const bool asIs = channels.r == 16 && channels.g == 8 && channels.b == 0;
  Enlarge(src, w, h, scaleX, scaleY, to, [&](int y, const uint32_t* values) {
    uint32_t* row = dst + static_cast<size_t>(y) * static_cast<size_t>(dstPitch) + to.x;
    for (int i = 0; i < to.w; ++i) {
      const uint32_t v = values[i];
      const uint32_t p =
          asIs ? v : (v >> 16 & 0xff) << channels.r | (v >> 8 & 0xff) << channels.g | (v & 0xff) << channels.b;
      row[i] = AddBytes(row[i], p);
    }
  });
}

}  // namespace gloop
