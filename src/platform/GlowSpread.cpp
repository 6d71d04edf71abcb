#include "platform/GlowSpread.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gloop {

bool GlowExcess(Color c, Color& excess) {
  excess = {std::max(0.0f, c.r - 1), std::max(0.0f, c.g - 1), std::max(0.0f, c.b - 1), Clamp01(c.a)};
  return excess.r + excess.g + excess.b >= 0.01f;
}

std::array<GlowTap, 9> GlowTapsFor(float viewH) {
  const float spread = viewH / 160.0f / static_cast<float>(kGlowShrink);
  const int near = static_cast<int>(std::trunc(spread)), far = static_cast<int>(std::trunc(2 * spread));
  const auto share = [](float v) { return static_cast<int>(std::lround(v * 255)); };
  return {{{0, 0, share(0.5f)},
           {near, 0, share(0.3f)},
           {-near, 0, share(0.3f)},
           {0, near, share(0.3f)},
           {0, -near, share(0.3f)},
           {far, far, share(0.15f)},
           {-far, -far, share(0.15f)},
           {far, -far, share(0.15f)},
           {-far, far, share(0.15f)}}};
}

GlowSize GlowSizeOf(float w, float h) {
  const float grow = kGlowGrow * std::min(w, h) + 1;
  return {w + grow, h + grow};
}

int GlowShares(std::span<const GlowTap> taps) {
  int sum = 0;
  for (const GlowTap& t : taps) sum += t.weight;
  return std::max(1, (sum + 254) / 255);
}

int GlowMargin(std::span<const GlowTap> taps) {
  int m = 0;
  for (const GlowTap& t : taps) m = std::max({m, std::abs(t.dx), std::abs(t.dy)});
  return m + 1;
}

PixelImage GlowHalo(const PixelImage& small, std::span<const GlowTap> taps, int margin, int shares) {
  PixelImage out;
  out.width = small.width + 2 * margin;
  out.height = small.height + 2 * margin;
  const size_t n = static_cast<size_t>(out.width) * static_cast<size_t>(out.height);
  // Each channel's light in 1/255ths of a tap's share: the picture's colour by its alpha, as
  // the glow blends it onto black.
  std::vector<uint32_t> sums(n * 3, 0);
  for (int y = 0; y < small.height; ++y)
    for (int x = 0; x < small.width; ++x) {
      const uint8_t* p = &small.rgba[(static_cast<size_t>(y) * static_cast<size_t>(small.width) + x) * 4];
      if (!p[3]) continue;
      const uint32_t rgb[3] = {p[0] * p[3] / 255u, p[1] * p[3] / 255u, p[2] * p[3] / 255u};
      for (const GlowTap& t : taps) {
        const int tx = x + margin + t.dx, ty = y + margin + t.dy;
        if (tx < 0 || ty < 0 || tx >= out.width || ty >= out.height) continue;
        uint32_t* s = &sums[(static_cast<size_t>(ty) * static_cast<size_t>(out.width) + tx) * 3];
        for (int k = 0; k < 3; ++k) s[k] += rgb[k] * static_cast<uint32_t>(t.weight);
      }
    }
  out.rgba.resize(n * 4);
  const uint32_t whole = 255u * static_cast<uint32_t>(std::max(1, shares));
  for (size_t i = 0; i < n; ++i) {
    for (int k = 0; k < 3; ++k)
      out.rgba[i * 4 + k] = static_cast<uint8_t>(std::min<uint32_t>(255, (sums[i * 3 + k] + whole / 2) / whole));
    out.rgba[i * 4 + 3] = 255;
  }
  return out;
}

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

void MarkedRuns(std::span<const uint8_t> tiles, int cols, int rows, uint8_t what, int tile, int w, int h,
                std::vector<PixelRect>& runs) {
  runs.clear();
  auto marked = [&](int x, int y) {
    return (tiles[static_cast<size_t>(y) * static_cast<size_t>(cols) + static_cast<size_t>(x)] & what) != 0;
  };
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols;) {
      if (!marked(x, y)) {
        ++x;
        continue;
      }
      const int from = x;
      while (x < cols && marked(x, y)) ++x;
      const int left = from * tile, top = y * tile;
      const PixelRect run{left, top, std::min(w, x * tile) - left, std::min(h, top + tile) - top};
      auto above = std::find_if(runs.begin(), runs.end(),
                                [&](const PixelRect& r) { return r.x == run.x && r.w == run.w && r.y + r.h == run.y; });
      if (above != runs.end())
        above->h += run.h;
      else
        runs.push_back(run);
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

// Two pixels' bytes, and the sixteen-bit lanes they are mixed in (255 x 256 at the most).
// The smooth enlargement is every lit pixel of the view, so it goes eight bytes at once,
// written as vectors so that no compiler setting is needed to find them.
using Bytes = uint8_t __attribute__((vector_size(8)));
using Lanes = uint16_t __attribute__((vector_size(16)));

// Each byte of `p` and `q` mixed with `k` / 256 (its lane's) of q.
inline Bytes Mix(Bytes p, Bytes q, Lanes k) {
  const Lanes j = 256 - k;
  return __builtin_convertvector((__builtin_convertvector(p, Lanes) * j + __builtin_convertvector(q, Lanes) * k) >> 8,
                                 Bytes);
}

inline Bytes Load(const uint32_t* two) {
  Bytes b;
  std::memcpy(&b, two, sizeof b);
  return b;
}

inline void Store(Bytes b, uint32_t* two) { std::memcpy(two, &b, sizeof b); }

// One pixel the same way, for the last of an odd row.
uint32_t MixOne(uint32_t p, uint32_t q, int share) {
  const uint32_t ps[2] = {p, 0}, qs[2] = {q, 0};
  uint32_t out[2];
  Store(Mix(Load(ps), Load(qs), Lanes{} + static_cast<uint16_t>(share)), out);
  return out[0];
}

// The two texel rows about each pixel row of `to`, widened to its width, and the lower one's
// share of 256, handed to `put` row by row: the pixel rows between two texel rows only mix them.
template <class Put>
void Enlarge(const std::vector<uint32_t>& src, int w, int h, float scaleX, float scaleY, PixelRect to, Put put) {
  if (w <= 0 || h <= 0 || to.empty()) return;
  thread_local std::vector<Sample> cols, rows;
  thread_local std::vector<Lanes> colShares;  // each pair of pixels' shares, a lane per byte
  thread_local std::vector<uint32_t> upper, lower;
  // Each with room for the whole view the first time: an area wider or taller than those
  // before it then takes no allocation.
  const auto viewW = static_cast<size_t>(std::ceil(static_cast<float>(w) * scaleX)) + 1;
  const auto viewH = static_cast<size_t>(std::ceil(static_cast<float>(h) * scaleY)) + 1;
  if (cols.capacity() < viewW) {
    cols.reserve(viewW);
    colShares.reserve(viewW / 2 + 1);
    upper.reserve(viewW);
    lower.reserve(viewW);
  }
  if (rows.capacity() < viewH) rows.reserve(viewH);
  Samples(to.x, to.x + to.w, scaleX, w, cols);
  Samples(to.y, to.y + to.h, scaleY, h, rows);
  colShares.clear();
  for (size_t i = 0; i + 1 < cols.size(); i += 2) {
    const auto k0 = static_cast<uint16_t>(cols[i].share), k1 = static_cast<uint16_t>(cols[i + 1].share);
    colShares.push_back(Lanes{k0, k0, k0, k0, k1, k1, k1, k1});
  }
  upper.resize(static_cast<size_t>(to.w));
  lower.resize(static_cast<size_t>(to.w));
  auto widen = [&](int row, std::vector<uint32_t>& out) {
    const uint32_t* s = &src[static_cast<size_t>(row) * static_cast<size_t>(w)];
    size_t i = 0;
    for (; i + 1 < static_cast<size_t>(to.w); i += 2) {
      const uint32_t left[2] = {s[cols[i].a], s[cols[i + 1].a]}, right[2] = {s[cols[i].b], s[cols[i + 1].b]};
      Store(Mix(Load(left), Load(right), colShares[i / 2]), &out[i]);
    }
    if (i < static_cast<size_t>(to.w)) out[i] = MixOne(s[cols[i].a], s[cols[i].b], cols[i].share);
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
    put(to.y + j, upper.data(), lower.data(), r.share);
  }
}

// Each of `n` pixels of `upper` and `lower` mixed with `share` / 256 of the lower, put into
// `out` or, with `add`, added to it, each byte stopping at 255.
template <bool add>
void MixRow(const uint32_t* upper, const uint32_t* lower, int share, int n, uint32_t* out) {
  const Lanes k = Lanes{} + static_cast<uint16_t>(share);
  int i = 0;
  for (; i + 1 < n; i += 2) {
    Bytes v = Mix(Load(upper + i), Load(lower + i), k);
    if constexpr (add) {
      const Bytes sum = Load(out + i) + v;
      const auto over = sum < v;  // all ones in a byte that went past 255
      Bytes full;
      static_assert(sizeof over == sizeof full);
      std::memcpy(&full, &over, sizeof full);
      v = sum | full;
    }
    Store(v, out + i);
  }
  if (i < n) {  // the last of an odd row, as a pair with a dark one
    const uint32_t up[2] = {upper[i], 0}, low[2] = {lower[i], 0};
    uint32_t pair[2] = {out[i], 0};
    MixRow<add>(up, low, share, 2, pair);
    out[i] = pair[0];
  }
}

}  // namespace

void UpsampleGlow(const std::vector<uint32_t>& src, int w, int h, float scaleX, float scaleY, PixelRect to,
                  uint32_t* dst, int dstPitch) {
  Enlarge(src, w, h, scaleX, scaleY, to, [&](int y, const uint32_t* upper, const uint32_t* lower, int share) {
    MixRow<false>(upper, lower, share, to.w, dst + static_cast<size_t>(y) * static_cast<size_t>(dstPitch) + to.x);
  });
}

void AddGlow(const std::vector<uint32_t>& src, int w, int h, float scaleX, float scaleY, PixelRect to, uint32_t* dst,
             int dstPitch, GlowChannels channels) {
  const bool asIs = channels.r == 16 && channels.g == 8 && channels.b == 0;
  thread_local std::vector<uint32_t> upperIn, lowerIn;
  Enlarge(src, w, h, scaleX, scaleY, to, [&](int y, const uint32_t* upper, const uint32_t* lower, int share) {
    if (!asIs) {
      // The glow's bytes where the picture keeps its channels (the top byte stays empty).
      auto order = [&](const uint32_t* in, std::vector<uint32_t>& out) {
        out.resize(static_cast<size_t>(to.w));
        for (int i = 0; i < to.w; ++i) {
          const uint32_t v = in[i];
          out[static_cast<size_t>(i)] =
              (v >> 16 & 0xff) << channels.r | (v >> 8 & 0xff) << channels.g | (v & 0xff) << channels.b;
        }
        return out.data();
      };
      upper = order(upper, upperIn);
      lower = order(lower, lowerIn);
    }
    MixRow<true>(upper, lower, share, to.w, dst + static_cast<size_t>(y) * static_cast<size_t>(dstPitch) + to.x);
  });
}

}  // namespace gloop
