#pragma once
// A picture made ready for a renderer that pays for every pixel it touches (SDL's software
// renderer, a phone without a GPU): its tinted layer coloured, its overlay laid over it, and its
// mirroring done, in one image. Such a copy takes no colour change and no second pass, and its
// opaque middle can be copied without blending at all.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/ShapeRasterizer.h"

namespace gloop {

/// A rectangle of whole pixels.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

/// The colour and mirroring a print is made with.
struct PrintLook {
  uint8_t r = 255, g = 255, b = 255;
  bool flipX = false, flipY = false;
  uint32_t Key() const {
    return uint32_t{r} << 24 | uint32_t{g} << 16 | uint32_t{b} << 8 | (flipX ? 1u : 0u) | (flipY ? 2u : 0u);
  }
};

/// `tinted` times the look's colour with `overlay` (same size, may be null) over it, mirrored as
/// the look says; straight alpha, as the layers are.
PixelImage MakePrint(const PixelImage& tinted, const PixelImage* overlay, PrintLook look);
/// The same, into `out`, whose pixels' room serves again: prints made one after another into
/// one image take no allocation once it has held the largest.
void MakePrint(const PixelImage& tinted, const PixelImage* overlay, PrintLook look, PixelImage& out);

/// Whether every pixel of `img` is the first one's (a veil, a plain panel): an upright copy of it
/// is a filled rectangle.
bool IsFlat(const PixelImage& img);

/// A large rectangle of fully opaque pixels of `img`, tall and wide about its middle (empty if
/// the middle is not opaque): what a copy may write without blending.
PixelRect OpaqueCore(const PixelImage& img);

/// The rows about the middle of `img` that are each the same as the middle one, [first, second):
/// a tall picture (a side wall) stretched to any height is these rows repeated.
std::pair<int, int> RepeatedRows(const PixelImage& img);

/// What a copy of a print needs to know of it.
struct PrintShape {
  int w = 0, h = 0;
  PixelRect core;                // opaque texels
  int rowsFrom = 0, rowsTo = 0;  // rows repeated
};
PrintShape ShapeOf(const PixelImage& img);

/// One part of a print's copy: texels `src` to the view pixels `dst`, blended or not.
struct PrintPiece {
  PixelRect src, dst;
  bool blend = true;
};

/// The copy of a print of `shape` to the view rectangle `x, y, w, h` (floats): pieces on
/// whole-pixel boundaries that meet without gaps or overlaps, the core's unblended when `opaque`
/// (the picture is drawn at full alpha). An axis within half a pixel of the print's own size
/// is copied one texel to a pixel, about the same centre; a print stretched taller than that has
/// its repeated rows copied one to a pixel, as often as they fit. Pieces wholly outside the view
/// (0, 0, viewW, viewH) are left out.
void LayOutPrint(const PrintShape& shape, bool opaque, float x, float y, float w, float h, float viewW, float viewH,
                 std::vector<PrintPiece>& pieces);

}  // namespace gloop
