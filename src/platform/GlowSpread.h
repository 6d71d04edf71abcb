#pragma once
// The glow of over-bright colours worked out on the CPU, for a renderer that pays for every
// pixel it blends (SDL's software renderer): the glowing parts, drawn small, are spread by a few
// shifted copies and brought up to the view's size smoothly, only where glows reach. Pixels
// are 0x00RRGGBB.
#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "platform/Math.h"
#include "platform/PicturePrint.h"
#include "platform/ShapeRasterizer.h"

namespace gloop {

/// One shifted copy of the spread: `dx`, `dy` texels, at `weight` / 255.
struct GlowTap {
  int dx, dy, weight;
};

/// The glowing parts are drawn at a quarter of the view's resolution, each larger than itself
/// before they are spread: by this share of its narrower side, on both axes alike.
constexpr int kGlowShrink = 4;
constexpr float kGlowGrow = 0.35f;

/// The size in texels a glowing part `w` x `h` texels is drawn at before it is spread: grown by
/// the same amount along both sides, set by the narrower one, plus one texel. A long bar's light
/// so spills past its ends no further than past its edges, and a gap between bars keeps its
/// width; a round part grows as before.
struct GlowSize {
  float w, h;
};
GlowSize GlowSizeOf(float w, float h);

/// The light a picture drawn in `c` gives off: how far each channel is past full, at the
/// picture's own alpha (`excess`); false when too little is past full to glow.
bool GlowExcess(Color c, Color& excess);

/// Where red, green and blue sit in a 32-bit pixel of a glow or of the picture it is added to (bit
/// shifts of whole bytes).
struct GlowChannels {
  int r = 16, g = 8, b = 0;
};

/// Where a glowing picture lies on the glow drawn small, as a renderer copies a texture there:
/// its rectangle in texels, turned `angle` degrees clockwise about its centre and mirrored, its
/// colour multiplied by `r`, `g`, `b` and its alpha by `a` (each of 255).
struct GlowPlace {
  float x, y, w, h;
  double angle;
  bool flipX, flipY;
  uint8_t r, g, b, a;
};

/// Lays `picture` (straight-alpha RGBA) over `dst` (`w` x `h` texels, 0x00RRGGBB, or in the
/// order `channels` says: red and blue change places, green stays) where `at` says, blended as a renderer blends a
/// copy. Upright, its corner and size are cut to whole texels, as SDL's software renderer cuts them, and a picture of
/// that size is copied texel for texel; a turned one, or one of another size (standing in while its own is made), is
/// sampled smoothly. Only rows [`firstRow`, `endRow`) of `dst` are touched (a share of the glow laid on a thread of its
/// own).
void LayGlow(const PixelImage& picture, const GlowPlace& at, uint32_t* dst, int w, int h, int firstRow = 0,
             int endRow = 1 << 30, GlowChannels channels = {});

/// The size a glowing part `w` x `h` texels is laid at, cut to whole texels, at least one.
int GlowTexels(float v);

/// The size in glow texels a glowing picture `v` texels across is made at when it changes
/// size: every size up to 8, then steps of an eighth to a quarter, so a part that grows or
/// stretches each frame (a slime, its tail) reuses a few, each laid a little larger or smaller;
/// a blur stretched that little looks the same.
int GlowStepSize(float v);

/// The spread's shifted copies for a view `viewH` pixels high, in texels of the quarter
/// resolution: half in place, a cross of near copies and four far ones on the diagonals.
std::array<GlowTap, 9> GlowTapsFor(float viewH);

/// A picture's halo, made once for a renderer that adds pictures as light but spreads nothing
/// itself (a browser's canvas): `small` (straight-alpha RGBA, the glowing picture as the glow
/// draws it small) spread by `taps` onto an opaque black image `margin` texels larger on every
/// side, each channel divided by `shares`, so that adding the halo `shares` times brings the
/// light of a spread that would pass full to the same full.
PixelImage GlowHalo(const PixelImage& small, std::span<const GlowTap> taps, int margin, int shares);

/// How many times a halo spread by `taps` is added to bring all its light: the taps' weights'
/// sum in whole shares.
int GlowShares(std::span<const GlowTap> taps);

/// The widest shift of `taps`, plus one texel for the smooth enlargement's edge.
int GlowMargin(std::span<const GlowTap> taps);

/// `out` (the same size as `in`, `w` x `h`) is the taps' sum of `in` inside `areas`, black
/// elsewhere; each channel stops at 255. `litRows[y]`: the texels of row y that are not black,
/// [first, second) (empty where none is).
void SpreadGlow(const uint32_t* in, int w, int h, std::span<const GlowTap> taps, std::span<const PixelRect> areas,
                std::vector<uint32_t>& out, std::vector<std::pair<int, int>>& litRows);

/// The same for rows [`firstRow`, `endRow`) of `out` and `litRows` alone (`w` x `h` and `h`
/// long), which are all it writes: threads that spread a share of the rows each spread the
/// whole.
void SpreadGlowRows(const uint32_t* in, int w, int h, std::span<const GlowTap> taps, std::span<const PixelRect> areas,
                    int firstRow, int endRow, uint32_t* out, std::pair<int, int>* litRows);

/// Gives the calling thread the room SpreadGlowRows takes for a glow `w` x `h` texels (each
/// thread keeps its own, made the first time it spreads one that large): a thread that spreads
/// a band only now and then (one taking on what others have not) so allocates nothing then.
void ReserveGlowRows(int w, int h);

/// The tiles of a `cols` x `rows` grid whose mark has a bit of `what`, as rectangles of the
/// `w` x `h` texels under them (tiles `tile` texels square, the last row and column cut to the
/// texels) that do not overlap: runs along each row of tiles, each grown down over the rows
/// below that have the same run.
void MarkedRuns(std::span<const uint8_t> tiles, int cols, int rows, uint8_t what, int tile, int w, int h,
                std::vector<PixelRect>& runs);

/// The pixels of a `viewW` x `viewH` view that a smooth enlargement of a glow lit in `litRows`
/// (`w` texels wide) by `scaleX` x `scaleY` brings any light to, as rectangles that do not
/// overlap: rows of the same reach merged.
void LitRects(const std::vector<std::pair<int, int>>& litRows, int w, float scaleX, float scaleY, int viewW, int viewH,
              std::vector<PixelRect>& rects);

/// The texels a smooth enlargement of a glow lit in `litRows` (`w` texels wide) reads, and so
/// the texels whose part of the view it brings light to: for each texel row, the lit texels of
/// it and of the rows above and below, and one more each side; rows of the same reach merged
/// into rectangles that do not overlap, top to bottom.
void LitTexelRects(const std::vector<std::pair<int, int>>& litRows, int w, std::vector<PixelRect>& rects);

/// `rects` (top to bottom, each row of texels in one at most, as LitTexelRects gives them)
/// gathered into fewer: each run of them replaced by its bounds wherever drawing the bounds costs
/// a renderer no more than drawing the run apart. A rectangle costs its area, its width and
/// height (a thin strip is drawn as two triangles whose shared edge runs along all of it, and a
/// renderer shades the pixels along that edge twice) and `perRect` texels more. The gathered ones
/// keep to rows of their own too; what they add is texels outside every rectangle.
void GatherRects(std::vector<PixelRect>& rects, int perRect);

/// Fills `to` (rectangle of a `scale`-times larger image, in its pixels) of `dst` (row pitch
/// `dstPitch` pixels) with `src` (`w` x `h`) brought up smoothly: each pixel the blend of the
/// four texels about its centre.
void UpsampleGlow(const std::vector<uint32_t>& src, int w, int h, float scaleX, float scaleY, PixelRect to,
                  uint32_t* dst, int dstPitch);

/// As UpsampleGlow, but added to what `dst` holds, each byte stopping at 255.
void AddGlow(const std::vector<uint32_t>& src, int w, int h, float scaleX, float scaleY, PixelRect to, uint32_t* dst,
             int dstPitch, GlowChannels channels);

}  // namespace gloop
