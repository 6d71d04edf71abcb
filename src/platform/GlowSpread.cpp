#include "platform/GlowSpread.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

int GlowTexels(float v) { return std::max(1, static_cast<int>(std::trunc(v))); }

int GlowStepSize(float v) {
  const int n = std::max(1, static_cast<int>(std::ceil(v)));
  if (n <= 8) return n;
  int step = 1;
  while (step * 8 <= n) step *= 2;
  return (n + step - 1) / step * step;
}

namespace {

// x / 255, rounded, for x up to 255 * 255.
inline uint32_t Div255(uint32_t x) { return ((x + 128) * 257) >> 16; }

// One texel of the glow with a source of colour r, g, b (already multiplied by its alpha, of
// 255) and alpha a laid over it.
inline void Over(uint32_t& d, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  const uint32_t k = 255 - a;
  d = std::min<uint32_t>(255, r + Div255((d >> 16 & 0xff) * k)) << 16 |
      std::min<uint32_t>(255, g + Div255((d >> 8 & 0xff) * k)) << 8 |
      std::min<uint32_t>(255, b + Div255((d & 0xff) * k));
}

}  // namespace

void LayGlow(const PixelImage& picture, const GlowPlace& at, uint32_t* dst, int w, int h, int firstRow, int endRow,
             GlowChannels channels) {
  firstRow = std::max(0, firstRow);
  endRow = std::min(h, endRow);
  const int pw = picture.width, ph = picture.height;
  if (pw <= 0 || ph <= 0 || !at.a || !(at.w > 0) || !(at.h > 0)) return;
  const uint8_t* src = picture.rgba.data();
  const uint32_t mr = at.r, mg = at.g, mb = at.b, ma = at.a;
  // A texel of the picture, its alpha and its colour by that alpha, each multiplied as asked.
  const bool blueFirst = channels.b == 16;
  auto lay = [&](uint32_t& d, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    if (!a) return;
    r = Div255(r * mr), g = Div255(g * mg), b = Div255(b * mb);
    if (blueFirst) std::swap(r, b);
    Over(d, r, g, b, a);
  };
  if (at.angle == 0) {
    const int x0 = static_cast<int>(std::trunc(at.x)), y0 = static_cast<int>(std::trunc(at.y));
    const int iw = GlowTexels(at.w), ih = GlowTexels(at.h);
    if (pw == iw && ph == ih) {
      // Four opaque texels at once, in the light's order (red in the low byte, as the picture
      // keeps it): each channel by its colour, of 255, as Div255 gives it ((t + t / 256) / 256
      // with t = x + 128 is the same for every product of two bytes), in sixteen-bit lanes.
      using Four = uint8_t __attribute__((vector_size(16)));
      using FourWide = uint16_t __attribute__((vector_size(32)));
      const auto r16 = static_cast<uint16_t>(mr), g16 = static_cast<uint16_t>(mg), b16 = static_cast<uint16_t>(mb);
      const FourWide by{r16, g16, b16, 0, r16, g16, b16, 0, r16, g16, b16, 0, r16, g16, b16, 0};
      const bool four = blueFirst && ma == 255;
      for (int y = std::max(firstRow, y0); y < std::min(endRow, y0 + ih); ++y) {
        const int sy = at.flipY ? ih - 1 - (y - y0) : y - y0;
        uint32_t* row = dst + static_cast<size_t>(y) * static_cast<size_t>(w);
        const uint8_t* from = src + static_cast<size_t>(sy) * static_cast<size_t>(pw) * 4;
        const int end = std::min(w, x0 + iw);
        for (int x = std::max(0, x0); x < end; ++x) {
          if (four && x + 4 <= end) {
            Four texels;
            if (at.flipX) {
              for (int k = 0; k < 4; ++k)
                std::memcpy(reinterpret_cast<uint8_t*>(&texels) + 4 * k, from + (iw - 1 - (x + k - x0)) * 4, 4);
            } else {
              std::memcpy(&texels, from + (x - x0) * 4, sizeof texels);
            }
            if ((texels[3] & texels[7] & texels[11] & texels[15]) == 255) {
              FourWide t = __builtin_convertvector(texels, FourWide) * by + 128;
              t = (t + (t >> 8)) >> 8;
              const Four out = __builtin_convertvector(t, Four);
              std::memcpy(row + x, &out, sizeof out);
              x += 3;
              continue;
            }
          }
          const int sx = at.flipX ? iw - 1 - (x - x0) : x - x0;
          const uint8_t* p = from + static_cast<size_t>(sx) * 4;
          if (!p[3]) continue;
          if (p[3] == 255 && ma == 255) {  // opaque: its colour as it is, whatever lay beneath
            uint32_t r = Div255(p[0] * mr), g = Div255(p[1] * mg), b = Div255(p[2] * mb);
            if (blueFirst) std::swap(r, b);
            row[x] = r << 16 | g << 8 | b;
            continue;
          }
          const uint32_t a = Div255(p[3] * ma);
          lay(row[x], Div255(p[0] * a), Div255(p[1] * a), Div255(p[2] * a), a);
        }
      }
      return;
    }
  }
  // Sampled smoothly: each texel's centre taken back into the picture, the four texels about it
  // mixed by their alpha (a clear texel lends no colour), clear beyond the picture's edge.
  const bool upright = at.angle == 0;
  const float rx = upright ? std::trunc(at.x) : at.x, ry = upright ? std::trunc(at.y) : at.y;
  const float rw = upright ? static_cast<float>(GlowTexels(at.w)) : at.w;
  const float rh = upright ? static_cast<float>(GlowTexels(at.h)) : at.h;
  const float cx = rx + rw * 0.5f, cy = ry + rh * 0.5f;
  const double turn = at.angle * 3.14159265358979323846 / 180;
  const float cs = upright ? 1 : static_cast<float>(std::cos(turn)),
              sn = upright ? 0 : static_cast<float>(std::sin(turn));
  // The turned rectangle's bounds.
  const float ex = 0.5f * (std::fabs(rw * cs) + std::fabs(rh * sn)),
              ey = 0.5f * (std::fabs(rw * sn) + std::fabs(rh * cs));
  const int bx0 = std::max(0, static_cast<int>(std::floor(cx - ex))),
            bx1 = std::min(w, static_cast<int>(std::ceil(cx + ex)));
  const int by0 = std::max(firstRow, static_cast<int>(std::floor(cy - ey)));
  const int by1 = std::min(endRow, static_cast<int>(std::ceil(cy + ey)));
  const float kx = static_cast<float>(pw) / rw, ky = static_cast<float>(ph) / rh;
  // Back through the turn (clockwise on a screen whose y runs down) and the mirror to the
  // upright picture: where a texel's centre lands moves by the same steps from texel to texel.
  const float fx = at.flipX ? -1.0f : 1.0f, fy = at.flipY ? -1.0f : 1.0f;
  const float dux = fx * cs * kx, dvx = -fy * sn * ky;
  constexpr int kShares = 128, kWhole = kShares * kShares;  // a texel's share of a mix, of kWhole
  // The picture's texel u0, v0 and those right of and below it mixed by su and sv (of kShares).
  auto mixAt = [&](uint32_t& d, int u0, int su, int v0, int sv) {
    uint32_t r = 0, g = 0, b = 0, a = 0;
    auto mix = [&](int tx, int ty, int share) {
      if (tx < 0 || ty < 0 || tx >= pw || ty >= ph || !share) return;
      const uint8_t* p = src + (static_cast<size_t>(ty) * static_cast<size_t>(pw) + static_cast<size_t>(tx)) * 4;
      const uint32_t ka = static_cast<uint32_t>(share) * p[3];
      r += ka * p[0];
      g += ka * p[1];
      b += ka * p[2];
      a += ka;
    };
    mix(u0, v0, (kShares - su) * (kShares - sv));
    mix(u0 + 1, v0, su * (kShares - sv));
    mix(u0, v0 + 1, (kShares - su) * sv);
    mix(u0 + 1, v0 + 1, su * sv);
    if (a < kWhole / 2) return;
    // The mixed alpha, and the colour by it, each of 255, then as asked.
    const uint32_t la = Div255(((a + kWhole / 2) / kWhole) * ma);
    auto part = [&](uint32_t c) { return Div255(Div255((c + kWhole / 2) / kWhole) * ma); };
    lay(d, part(r), part(g), part(b), la);
  };
  // Where a texel's centre lands along one axis, as its texel and share; `in` false past the
  // picture's edge.
  struct Axis {
    int t, share;
    bool in;
  };
  auto axis = [&](float c, int size) {
    const int t = static_cast<int>(std::floor(c));
    return Axis{t, static_cast<int>((c - static_cast<float>(t)) * kShares + 0.5f),
                !(c <= -1 || c >= static_cast<float>(size))};
  };
  if (upright) {
    // Each column lands on the same texel and share in every row, and each row across all of
    // it: worked out once, by the same steps, a run of columns at a time.
    constexpr int kColumns = 256;
    std::array<Axis, kColumns> cols;
    const float dx = static_cast<float>(bx0) + 0.5f - cx, dy = static_cast<float>(by0) + 0.5f - cy;
    const float lx = dx * cs + dy * sn;
    float u = (fx * lx + rw * 0.5f) * kx - 0.5f;
    for (int first = bx0; first < bx1; first += kColumns) {
      const int last = std::min(bx1, first + kColumns);
      for (int x = first; x < last; ++x, u += dux) cols[static_cast<size_t>(x - first)] = axis(u, pw);
      for (int y = by0; y < by1; ++y) {
        const float ry0 = static_cast<float>(y) + 0.5f - cy;
        const float ly = -dx * sn + ry0 * cs;
        const Axis row = axis((fy * ly + rh * 0.5f) * ky - 0.5f, ph);
        if (!row.in) continue;
        uint32_t* out = dst + static_cast<size_t>(y) * static_cast<size_t>(w);
        for (int x = first; x < last; ++x) {
          const Axis& col = cols[static_cast<size_t>(x - first)];
          if (col.in) mixAt(out[x], col.t, col.share, row.t, row.share);
        }
      }
    }
    return;
  }
  for (int y = by0; y < by1; ++y) {
    uint32_t* row = dst + static_cast<size_t>(y) * static_cast<size_t>(w);
    const float dx = static_cast<float>(bx0) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
    float lx = dx * cs + dy * sn, ly = -dx * sn + dy * cs;  // from the centre, upright
    float u = (fx * lx + rw * 0.5f) * kx - 0.5f, v = (fy * ly + rh * 0.5f) * ky - 0.5f;
    for (int x = bx0; x < bx1; ++x, u += dux, v += dvx) {
      const Axis across = axis(u, pw), down = axis(v, ph);
      if (across.in && down.in) mixAt(row[x], across.t, across.share, down.t, down.share);
    }
  }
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

namespace {

// Eight bytes (two pixels), and the sixteen-bit lanes their shares are summed in. The spread is
// every texel of the lit areas nine times over, so it goes eight bytes at once, written as
// vectors so that no compiler setting is needed to find them.
using Bytes = uint8_t __attribute__((vector_size(8)));
using Lanes = uint16_t __attribute__((vector_size(16)));
using Wide = uint32_t __attribute__((vector_size(32)));

inline Bytes Load(const uint32_t* two) {
  Bytes b;
  std::memcpy(&b, two, sizeof b);
  return b;
}

inline void Store(Bytes b, uint32_t* two) { std::memcpy(two, &b, sizeof b); }

// `a` + `b` in each lane, stopping at 65535.
inline Lanes AddFull(Lanes a, Lanes b) {
#if defined(__SSE2__)
  return reinterpret_cast<Lanes>(_mm_adds_epu16(reinterpret_cast<__m128i>(a), reinterpret_cast<__m128i>(b)));
#else
  const Lanes sum = a + b;
  return sum | static_cast<Lanes>(sum < a);
#endif
}

// Each lane's sum of shares of 255 x 255 as bytes of 255, stopping at full: x / 255 is
// (x * 0x8081) >> 23 for every sixteen-bit x.
inline Bytes OfFull(Lanes sums) {
#if defined(__SSE2__)
  // The high half of the product, a seventh of the rest away; at most 257, so a signed
  // minimum stops it at full.
  const __m128i v = _mm_min_epi16(
      _mm_srli_epi16(_mm_mulhi_epu16(reinterpret_cast<__m128i>(sums), _mm_set1_epi16(static_cast<short>(0x8081))), 7),
      _mm_set1_epi16(255));
  const __m128i packed = _mm_packus_epi16(v, v);
  Bytes b;
  std::memcpy(&b, &packed, sizeof b);
  return b;
#else
  const Wide v = (__builtin_convertvector(sums, Wide) * 0x8081u) >> 23;
  return __builtin_convertvector(v > 255u ? Wide{} + 255u : v, Bytes);
#endif
}

// A thread's room to spread a glow in: a row's pairs of texels, and each row's lit texels, taken
// once for the largest glow.
struct SpreadRoom {
  std::vector<Lanes> sums;
  std::vector<std::pair<int, int>> inRows;
  static SpreadRoom& Fit(int w, int h) {
    thread_local SpreadRoom room;
    if (room.sums.size() < static_cast<size_t>(w / 2 + 1)) room.sums.resize(static_cast<size_t>(w / 2 + 1));
    room.inRows.reserve(static_cast<size_t>(h));
    return room;
  }
};

}  // namespace

void ReserveGlowRows(int w, int h) { SpreadRoom::Fit(std::max(0, w), std::max(0, h)); }

void SpreadGlow(const uint32_t* in, int w, int h, std::span<const GlowTap> taps, std::span<const PixelRect> areas,
                std::vector<uint32_t>& out, std::vector<std::pair<int, int>>& litRows) {
  out.resize(static_cast<size_t>(std::max(0, w)) * static_cast<size_t>(std::max(0, h)));
  litRows.resize(static_cast<size_t>(std::max(0, h)));
  SpreadGlowRows(in, w, h, taps, areas, 0, h, out.data(), litRows.data());
}

void SpreadGlowRows(const uint32_t* in, int w, int h, std::span<const GlowTap> taps, std::span<const PixelRect> areas,
                    int firstRow, int endRow, uint32_t* out, std::pair<int, int>* litRows) {
  firstRow = std::max(0, firstRow);
  endRow = std::min(h, endRow);
  if (endRow <= firstRow || w <= 0) return;
  std::fill(out + static_cast<size_t>(firstRow) * static_cast<size_t>(w),
            out + static_cast<size_t>(endRow) * static_cast<size_t>(w), 0u);
  std::fill(litRows + firstRow, litRows + endRow, std::pair{w, 0});
  // Each texel of an area gathers its taps' shares, byte by byte (all three channels take a
  // tap's share alike), in sixteen bits: a sum that stops at 65535 is past full (255 x 255)
  // either way, so each channel comes out as the whole sum would give it.
  SpreadRoom& room = SpreadRoom::Fit(w, h);
  std::vector<Lanes>& sums = room.sums;
  // The texels of each row the areas' taps may read that are not black, [first, second): a tap
  // need read no further.
  int reach = 0;
  for (const GlowTap& t : taps) reach = std::max({reach, std::abs(t.dx), std::abs(t.dy)});
  std::vector<std::pair<int, int>>& inRows = room.inRows;
  inRows.assign(static_cast<size_t>(h), {w, 0});
  for (const PixelRect& area : areas) {
    const int x0 = std::max(0, area.x - reach), x1 = std::min(w, area.x + area.w + reach);
    const int y0 = std::max({0, area.y - reach, firstRow - reach});
    for (int y = y0; y < std::min({h, area.y + area.h + reach, endRow + reach}); ++y) {
      const uint32_t* row = in + static_cast<size_t>(y) * static_cast<size_t>(w);
      int first = x0, last = x1;
      while (first < last && !row[first]) ++first;
      while (last > first && !row[last - 1]) --last;
      auto& lit = inRows[static_cast<size_t>(y)];
      if (last > first) lit = {std::min(lit.first, first), std::max(lit.second, last)};
    }
  }
  for (const PixelRect& area : areas) {
    const int ax0 = std::max(0, area.x), ax1 = std::min(w, area.x + area.w);
    const int ay0 = std::max(firstRow, area.y), ay1 = std::min(endRow, area.y + area.h);
    if (ax1 <= ax0 || ay1 <= ay0) continue;
    const int texels = ax1 - ax0, pairs = (texels + 1) / 2;
    for (int y = ay0; y < ay1; ++y) {
      bool any = false;
      for (const GlowTap& t : taps) {
        const int sy = y + t.dy;
        if (sy < 0 || sy >= h) continue;
        const uint32_t* row = in + static_cast<size_t>(sy) * static_cast<size_t>(w);
        // The texels whose tap lands on a lit texel of the glow; the rest take nothing from it.
        const auto& lit = inRows[static_cast<size_t>(sy)];
        const int x0 = std::max(ax0, lit.first - t.dx), x1 = std::min(ax1, lit.second - t.dx);
        if (x1 <= x0) continue;
        if (!any) std::fill(sums.begin(), sums.begin() + pairs, Lanes{});
        any = true;
        const Lanes k = Lanes{} + static_cast<uint16_t>(t.weight);
        int x = x0;
        // An odd first texel pairs with the dark one before it.
        if ((x - ax0) & 1) {
          const uint32_t two[2] = {0, row[x + t.dx]};
          Lanes& s = sums[static_cast<size_t>((x - ax0) / 2)];
          s = AddFull(s, __builtin_convertvector(Load(two), Lanes) * k);
          ++x;
        }
        for (; x + 1 < x1; x += 2) {
          Lanes& s = sums[static_cast<size_t>((x - ax0) / 2)];
          s = AddFull(s, __builtin_convertvector(Load(row + x + t.dx), Lanes) * k);
        }
        if (x < x1) {
          const uint32_t two[2] = {row[x + t.dx], 0};
          Lanes& s = sums[static_cast<size_t>((x - ax0) / 2)];
          s = AddFull(s, __builtin_convertvector(Load(two), Lanes) * k);
        }
      }
      if (!any) continue;
      uint32_t* to = out + static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(ax0);
      auto& lit = litRows[static_cast<size_t>(y)];
      for (int i = 0; i < pairs; ++i) {
        uint32_t two[2];
        Store(OfFull(sums[static_cast<size_t>(i)]), two);
        for (int j = 0; j < 2 && 2 * i + j < texels; ++j) {
          const uint32_t c = two[j] & 0xffffffu;  // the top byte is no channel
          if (!c) continue;
          const int x = ax0 + 2 * i + j;
          to[2 * i + j] = c;
          lit = {std::min(lit.first, x), std::max(lit.second, x + 1)};
        }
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

namespace {

// Rows 0 to `rows` of the reach `reachOf(y)` gives ([first, second), none where first >= second)
// as rectangles that do not overlap: consecutive rows of the same reach merged.
template <class Reach>
void MergeRows(int rows, Reach reachOf, std::vector<PixelRect>& rects) {
  rects.clear();
  PixelRect open{};
  for (int y = 0; y < rows; ++y) {
    const auto [x0, x1] = reachOf(y);
    const PixelRect row = x1 > x0 ? PixelRect{x0, y, x1 - x0, 1} : PixelRect{};
    if (!open.empty() && !row.empty() && row.x == open.x && row.w == open.w) {
      ++open.h;
      continue;
    }
    if (!open.empty()) rects.push_back(open);
    open = row;
  }
  if (!open.empty()) rects.push_back(open);
}

std::pair<int, int> Unite(std::pair<int, int> a, std::pair<int, int> b) {
  return {std::min(a.first, b.first), std::max(a.second, b.second)};
}

}  // namespace

void LitRects(const std::vector<std::pair<int, int>>& litRows, int w, float scaleX, float scaleY, int viewW, int viewH,
              std::vector<PixelRect>& rects) {
  const int h = static_cast<int>(litRows.size());
  MergeRows(
      viewH,
      [&](int y) {
        // The two texel rows this pixel row is mixed from, and the pixels their lit texels reach.
        const float s = (static_cast<float>(y) + 0.5f) / scaleY - 0.5f;
        const int a = std::clamp(static_cast<int>(std::floor(s)), 0, h - 1), b = std::min(a + 1, h - 1);
        const auto lit =
            h > 0 ? Unite(litRows[static_cast<size_t>(a)], litRows[static_cast<size_t>(b)]) : std::pair{w, 0};
        if (lit.second <= lit.first) return std::pair{0, 0};
        return std::pair{std::max(0, static_cast<int>(std::floor(static_cast<float>(lit.first - 1) * scaleX))),
                         std::min(viewW, static_cast<int>(std::ceil(static_cast<float>(lit.second + 1) * scaleX)))};
      },
      rects);
}

void LitTexelRects(const std::vector<std::pair<int, int>>& litRows, int w, std::vector<PixelRect>& rects) {
  const int h = static_cast<int>(litRows.size());
  MergeRows(
      h,
      [&](int y) {
        std::pair<int, int> reach{w, 0};
        for (int r = std::max(0, y - 1); r <= std::min(h - 1, y + 1); ++r)
          reach = Unite(reach, litRows[static_cast<size_t>(r)]);
        if (reach.second <= reach.first) return std::pair{0, 0};
        return std::pair{std::max(0, reach.first - 1), std::min(w, reach.second + 1)};
      },
      rects);
}

void GatherRects(std::vector<PixelRect>& rects, int perRect) {
  auto cost = [perRect](const PixelRect& r) { return static_cast<int64_t>(r.w) * r.h + r.w + r.h + perRect; };
  size_t kept = 0;
  for (const PixelRect& r : rects) {
    if (kept > 0) {
      // The rows between the last one kept and this one are in neither, nor in any other.
      PixelRect& last = rects[kept - 1];
      const int x0 = std::min(last.x, r.x), x1 = std::max(last.x + last.w, r.x + r.w);
      const PixelRect bounds{x0, last.y, x1 - x0, r.y + r.h - last.y};
      if (cost(bounds) <= cost(last) + cost(r)) {
        last = bounds;
        continue;
      }
    }
    rects[kept++] = r;
  }
  rects.resize(kept);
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

// The smooth enlargement is every lit pixel of the view, so it too goes eight bytes at once,
// mixed in the sixteen-bit lanes (255 x 256 at the most).

// Each byte of `p` and `q` mixed with `k` / 256 (its lane's) of q.
inline Bytes Mix(Bytes p, Bytes q, Lanes k) {
  const Lanes j = 256 - k;
  return __builtin_convertvector((__builtin_convertvector(p, Lanes) * j + __builtin_convertvector(q, Lanes) * k) >> 8,
                                 Bytes);
}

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
