#include "platform/PicturePrint.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <tuple>

namespace gloop {

PixelImage MakePrint(const PixelImage& tinted, const PixelImage* overlay, PrintLook look) {
  PixelImage out;
  MakePrint(tinted, overlay, look, out);
  return out;
}

void MakePrint(const PixelImage& tinted, const PixelImage* overlay, PrintLook look, PixelImage& out) {
  out.width = tinted.width;
  out.height = tinted.height;
  out.rgba.resize(tinted.rgba.size());
  if (overlay && overlay->rgba.size() != tinted.rgba.size()) overlay = nullptr;
  const float tint[3] = {look.r / 255.0f, look.g / 255.0f, look.b / 255.0f};
  const int w = tinted.width, h = tinted.height;
  for (int y = 0; y < h; ++y) {
    const int fromY = look.flipY ? h - 1 - y : y;
    for (int x = 0; x < w; ++x) {
      const int fromX = look.flipX ? w - 1 - x : x;
      const size_t from = (static_cast<size_t>(fromY) * static_cast<size_t>(w) + static_cast<size_t>(fromX)) * 4;
      const size_t to = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
      const uint8_t* t = &tinted.rgba[from];
      uint8_t* o = &out.rgba[to];
      // Rounded by adding a half and cutting: a call to the library's rounding per channel
      // would cost more than the rest of the pixel.
      if (!overlay || overlay->rgba[from + 3] == 0) {
        for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>(t[c] * tint[c] + 0.5f);
        o[3] = t[3];
        continue;
      }
      // The overlay "over" the coloured layer: what drawing one after the other leaves.
      const uint8_t* v = &overlay->rgba[from];
      const float ta = t[3] / 255.0f, va = v[3] / 255.0f;
      const float a = va + ta * (1 - va);
      for (int c = 0; c < 3; ++c) {
        const float premultiplied = v[c] * va + t[c] * tint[c] * ta * (1 - va);
        o[c] = static_cast<uint8_t>(std::clamp(premultiplied / a + 0.5f, 0.0f, 255.0f));
      }
      o[3] = static_cast<uint8_t>(a * 255 + 0.5f);
    }
  }
}

namespace {

// The run of opaque pixels of row `y` through column `cx`: [from, to), empty if that pixel is not.
std::pair<int, int> OpaqueRun(const PixelImage& img, int y, int cx) {
  auto opaque = [&](int x) {
    return img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4 + 3] == 255;
  };
  if (!opaque(cx)) return {cx, cx};
  int from = cx, to = cx + 1;
  while (from > 0 && opaque(from - 1)) --from;
  while (to < img.width && opaque(to)) ++to;
  return {from, to};
}

}  // namespace

bool IsFlat(const PixelImage& img) {
  const size_t n = img.rgba.size();
  for (size_t i = 4; i < n; i += 4)
    if (std::memcmp(&img.rgba[i], img.rgba.data(), 4) != 0) return false;
  return n >= 4;
}

PixelRect OpaqueCore(const PixelImage& img) {
  if (img.width <= 0 || img.height <= 0) return {};
  const int cx = img.width / 2, cy = img.height / 2;
  auto [from, to] = OpaqueRun(img, cy, cx);
  if (to <= from) return {};
  // Grow a row at a time, above or below, whichever keeps the rectangle the wider; keep the
  // largest rectangle seen.
  int top = cy, bottom = cy + 1;
  PixelRect best{from, top, to - from, 1};
  while (true) {
    std::pair<int, int> up{0, 0}, down{0, 0};
    if (top > 0) up = OpaqueRun(img, top - 1, cx);
    if (bottom < img.height) down = OpaqueRun(img, bottom, cx);
    const int upW = std::min(to, up.second) - std::max(from, up.first);
    const int downW = std::min(to, down.second) - std::max(from, down.first);
    if (upW <= 0 && downW <= 0) break;
    if (upW >= downW) {
      --top;
      from = std::max(from, up.first);
      to = std::min(to, up.second);
    } else {
      ++bottom;
      from = std::max(from, down.first);
      to = std::min(to, down.second);
    }
    const PixelRect r{from, top, to - from, bottom - top};
    if (static_cast<long>(r.w) * r.h > static_cast<long>(best.w) * best.h) best = r;
  }
  return best;
}

std::pair<int, int> RepeatedRows(const PixelImage& img) {
  if (img.width <= 0 || img.height <= 0) return {0, 0};
  const size_t row = static_cast<size_t>(img.width) * 4;
  auto same = [&](int a, int b) {
    return std::equal(img.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(a)),
                      img.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(a + 1)),
                      img.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(b)));
  };
  const int mid = img.height / 2;
  int from = mid, to = mid + 1;
  while (from > 0 && same(from - 1, mid)) --from;
  while (to < img.height && same(to, mid)) ++to;
  return {from, to};
}

PrintShape ShapeOf(const PixelImage& img) {
  PrintShape s{img.width, img.height, OpaqueCore(img), 0, 0};
  std::tie(s.rowsFrom, s.rowsTo) = RepeatedRows(img);
  return s;
}

namespace {

// One axis of a print's copy: texel bounds `src` and pixel bounds `dst` of its three parts.
// A print this close to the drawn size is drawn at its own: the picture moves by under a pixel.
constexpr float kOneToOne = 0.5f;

struct AxisCut {
  int src[4], dst[4];
  bool oneToOne;
};

AxisCut CutAxis(int texels, int coreFrom, int coreTo, float pos, float len) {
  AxisCut cut{{0, coreFrom, coreTo, texels}, {}, false};
  if (std::fabs(static_cast<float>(texels) - len) <= kOneToOne) {
    // Near enough the print's own size: one texel to a pixel, about the same centre.
    const int start = static_cast<int>(std::lround(pos + 0.5f * len - 0.5f * static_cast<float>(texels)));
    for (int i = 0; i < 4; ++i) cut.dst[i] = start + cut.src[i];
    cut.oneToOne = true;
    return cut;
  }
  // Whole pixels as a renderer places a stretched copy: the start and the length cut down.
  const int start = static_cast<int>(pos), pixels = static_cast<int>(len);
  const float k = static_cast<float>(pixels) / static_cast<float>(texels);
  for (int i = 0; i < 4; ++i) cut.dst[i] = start + static_cast<int>(std::lround(static_cast<float>(cut.src[i]) * k));
  return cut;
}

bool Outside(const PixelRect& r, float viewW, float viewH) {
  return static_cast<float>(r.x) >= viewW || static_cast<float>(r.y) >= viewH || r.x + r.w <= 0 || r.y + r.h <= 0;
}

// Fewer repeated rows than this are not worth copying apart from the rest.
constexpr int kMinRepeatedRows = 8;

}  // namespace

void LayOutPrint(const PrintShape& shape, bool opaque, float x, float y, float w, float h, float viewW, float viewH,
                 std::vector<PrintPiece>& pieces) {
  pieces.clear();
  if (shape.w <= 0 || shape.h <= 0) return;
  const bool split = opaque && !shape.core.empty();
  const PixelRect core = split ? shape.core : PixelRect{0, 0, shape.w, shape.h};
  const AxisCut cx = CutAxis(shape.w, core.x, core.x + core.w, x, w);
  AxisCut cy = CutAxis(shape.h, core.y, core.y + core.h, y, h);
  // Stretched taller than it is made: its middle is its repeated rows, one to a pixel.
  int repeatFrom = 0, repeatTo = 0;
  if (!cy.oneToOne) {
    repeatFrom = split ? std::max(shape.rowsFrom, core.y) : shape.rowsFrom;
    repeatTo = split ? std::min(shape.rowsTo, core.y + core.h) : shape.rowsTo;
    if (repeatTo - repeatFrom >= kMinRepeatedRows && h > static_cast<float>(shape.h))
      cy = CutAxis(shape.h, repeatFrom, repeatTo, y, h);
    else
      repeatTo = repeatFrom;
  }
  const bool repeat = repeatTo > repeatFrom;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      PrintPiece p;
      p.src = {cx.src[i], cy.src[j], cx.src[i + 1] - cx.src[i], cy.src[j + 1] - cy.src[j]};
      p.dst = {cx.dst[i], cy.dst[j], cx.dst[i + 1] - cx.dst[i], cy.dst[j + 1] - cy.dst[j]};
      if (p.src.empty() || p.dst.empty()) continue;
      p.blend = !(split && i == 1 && j == 1);
      if (!(repeat && j == 1)) {
        if (!Outside(p.dst, viewW, viewH)) pieces.push_back(p);
        continue;
      }
      // The repeated rows, as many whole copies as fit and the part of one that is left, only
      // where they show.
      const int bottom = p.dst.y + p.dst.h;
      const int first = std::max(p.dst.y, p.dst.y + std::max(0, -p.dst.y) / p.src.h * p.src.h);
      for (int top = first; top < bottom && static_cast<float>(top) < viewH; top += p.src.h) {
        PrintPiece part = p;
        part.src.h = part.dst.h = std::min(p.src.h, bottom - top);
        part.dst.y = top;
        if (!Outside(part.dst, viewW, viewH)) pieces.push_back(part);
      }
    }
}

}  // namespace gloop
