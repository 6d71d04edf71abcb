#pragma once
// Draws a frame on the page's canvas with the Canvas 2D API: the pictures rasterised from their
// recipes (as the other backends make them) and put on the canvas as bitmaps, tinted on canvases
// of their own, one for each colour; each line of text set once, at the size and in the colour
// it is shown, in a dark edge and shadow, and copied while it stays the same; the glow of
// over-bright colours as each glowing picture's halo, spread once by the engine as the desktop
// spreads its glow, on canvases laid over the page's that the page adds as light as it composes
// the page. Placed by setting the canvas's transform, so a picture costs no saved and restored
// state.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/CacheAging.h"
#include "platform/DrawList.h"
#include "platform/GlowSpread.h"
#include "platform/PicturePrint.h"
#include "platform/PixelSpares.h"
#include "platform/ShapeRasterizer.h"

namespace gloop {

class PictureLibrary;
class SimulatedVideo;
class World;

class CanvasDrawer {
 public:
  /// The colour of the bands around the view.
  static constexpr Color kBorderColor{0.02f, 0.02f, 0.03f, 1};

  /// Draws on the canvas that `selector` names (a CSS selector).
  explicit CanvasDrawer(const std::string& selector);
  ~CanvasDrawer();
  CanvasDrawer(const CanvasDrawer&) = delete;
  CanvasDrawer& operator=(const CanvasDrawer&) = delete;

  /// Draws `world` into the view at `x`, `y` (pixels from the canvas's top-left) of `w` x `h`,
  /// the rest of the canvas a dark band; then the simulated video over it while it shows.
  void Draw(World& world, int x, int y, int w, int h, const SimulatedVideo& video);
  /// Pictures and texts less opaque than this show no more than a faint shadow of themselves.
  static constexpr float kFaint = 0.1f;
  /// Draws the frame `world` shows in a view of `w` x `h` smaller, into the view at `x`, `y` of
  /// `smallW` x `smallH` (the bands around it too), its pictures made at that size for it alone:
  /// the whole frame where everything in it is faint (less opaque than `kFaint`, and no glow),
  /// else its background alone.
  void DrawSmall(World& world, int w, int h, int x, int y, int smallW, int smallH);
  /// Sets the pictures that `world`'s next frame draws in a view of `w` x `h` to be made (by
  /// `MakeQueued`, or a few rows a frame as ever).
  void Prepare(World& world, int w, int h);
  /// Makes every one of them now.
  void MakeQueued() { MakePending(INT64_MAX); }
  /// Makes the canvas's own pixels at its present size, so that the next frame need not.
  void MakePixels();
  /// How many pictures are held on the page (for tests).
  size_t pictureCount() const { return entries_.size(); }
  /// How many pictures, halos and texts have been begun or put on the page so far (for tests: a
  /// frame that does neither is a steady one).
  uint64_t picturesMade() const { return picturesMade_; }

 private:
  struct Images {
    int tinted = 0, overlay = 0;  // page bitmap ids; 0: none
    // Every pixel the same (a veil, a plain panel), in this colour (straight alpha): an upright
    // copy is a filled rectangle.
    bool flat = false;
    Color flatColor;
    // Its size and the rows about its middle that repeat (in both layers): what an upright copy
    // one texel to a pixel is laid out from.
    PrintShape shape;
  };
  struct Entry {
    Images images;
    int64_t lastUsed = 0;
  };
  struct Held {
    int id = 0;  // page bitmap or text id; 0: none
    int64_t lastUsed = 0;
  };
  struct Glow {
    const std::string* name;
    DrawOp op;  // where the picture is drawn, its reach included
    Color excess;
  };
  template <class... Rest>
  using Cache = std::map<std::tuple<std::string, Rest...>, Held, NameKeyLess<Rest...>>;

  Images Get(const PictureLibrary& library, const std::string& name, float w, float h);
  // The halo of `name` drawn small at `w` x `h` glow texels; 0 when there is none.
  int Halo(const PictureLibrary& library, const std::string& name, int w, int h);
  // Where a picture is drawn: its rectangle, widened by its recipe's reach around the same centre.
  static DrawOp Reached(const PictureRecipe& recipe, const DrawOp& op);
  void DrawOps(const PictureLibrary& library, const std::vector<DrawOp>& ops, bool bloom);
  // Draws an upright, unmirrored picture centred at cx, cy, w x h, as whole texels to whole
  // pixels, when it is drawn within half a pixel of its own size (or taller, by its repeated
  // rows); false when it is not.
  bool DrawOneToOne(const Images& images, float cx, float cy, float w, float h, const Color& c);
  // The page's text for `op`, set now if it is new; 0 when it shows nothing.
  int TextId(const DrawOp& op);
  // A faint picture of `DrawSmall`'s frame.
  void DrawFaint(const PictureLibrary& library, const DrawOp& op);
  void DrawText(const DrawOp& op);
  // The page's layers over the view, as they lie: the world's light, the parts of the interface
  // (and of what flies over it) that the light reaches, and the light of what flies over it.
  static constexpr int kWorldLight = 0, kHeldLayer = 1, kOverLight = 2;
  // Draws the halos of `glows_` on light layer `layer`, noting where they reach in `lit_`.
  void DrawGlows(const PictureLibrary& library, float intensity, float viewW, float viewH, int layer);
  // Notes the glows of `ops`, as drawing them would.
  void NoteGlows(const PictureLibrary& library, const std::vector<DrawOp>& ops);
  struct Rect {
    float x0, y0, x1, y1;
  };
  // Where `op` may draw in the view; false when it draws nothing.
  bool Bounds(const PictureLibrary& library, const DrawOp& op, Rect& r);
  // Parts the light reaches, or that meet one held already, into `held`; the rest into
  // `viewOps_`; all of them into `viewOps_` when `under` (the video covers them).
  void Split(const PictureLibrary& library, const std::vector<DrawOp>& ops, std::vector<DrawOp>& held, bool under);
  // What a layer that keeps its pixels shows: each picture as the page holds it, where and in
  // what colour, each text, the view and the texts' font, the video.
  struct Mark {
    enum class Kind { View, Picture, Text, Video };
    Kind kind;
    int a, b;
    float x, y, w, h, angle;
    int flags;
    Color color;
    bool operator==(const Mark&) const = default;
  };
  struct Shown {
    explicit Shown(int layer) : index(layer) {}
    int index;
    std::vector<DrawOp> interfaceOps, overOps;  // the parts it holds, of each pass
    std::vector<Mark> marks, shown;             // this frame's, and what the layer holds
    float from = 0, to = 0;                     // the view's rows this frame's reach
    int top = 0, rows = 0;                      // the view's rows the layer holds
    int smallFor = 0;                           // frames it has held more than twice what it shows
  };
  // The held layer, drawn again only when what it shows has changed; the video over all.
  void DrawHeld(const PictureLibrary& library, int x, int y, int w, int h, const SimulatedVideo& video);
  // Starts noting what `layer` shows this frame in a view at x, y of w x h.
  void Begin(Shown& layer, int x, int y, int w, int h);
  // Notes what `ops` put on `layer`, and the rows they reach.
  void Note(Shown& layer, const PictureLibrary& library, const std::vector<DrawOp>& ops);
  // Sizes and places `layer` for what it shows and begins drawing it afresh; false when it
  // holds that already.
  bool Lay(Shown& layer, int w, int h);
  void EndFrame();

  std::map<std::tuple<std::string, int, int>, Entry, NameKeyLess<int, int>> entries_;
  // Halos by picture and size in glow texels, for the spread in use.
  Cache<int, int> halos_;
  // Texts by line, em and colour (red, green, blue in one number).
  Cache<int, uint32_t> texts_;
  std::vector<Glow> glows_;
  std::array<GlowTap, 9> taps_{};
  float tapsViewH_ = -1;
  int haloMargin_ = 1, haloShares_ = 1;
  DrawFrameBuilder frames_;
  int64_t frame_ = 0;
  float viewW_ = 0, viewH_ = 0;
  std::vector<PrintPiece> pieces_;
  // Pictures being made a few rows a frame (the tinted layer, then the overlay), first asked
  // first; about half a millisecond's rows a frame, so that a phone four times slower than a
  // desktop still draws the frame on time. A few slots, made once and used again: their names'
  // room, their jobs' bands and the pixels let go of serve the next size, so a slime that grows
  // in flight asks for its new sizes without an allocation.
  struct Pending {
    std::string name;
    int w = 0, h = 0;
    const PictureRecipe* recipe = nullptr;
    ShapeRasterizer::Job job;
    PixelImage tinted;
    std::vector<uint8_t> overlayRoom;  // the overlay's pixels, until it is begun
    bool overlayStarted = false;
  };
  static constexpr size_t kPendingKept = 3;
  static constexpr size_t kNameRoom = 64;  // a slot's name, before it takes an allocation
  static constexpr int64_t kPixelsPerFrame = 20000;
  // The pixels of pictures kept while nothing draws them: about four screens of a phone at a
  // pixel ratio of 3 (48 MiB). Under 4x throttling a card of a megapixel, made again as it
  // returns between two runs, took one frame of 150-180 ms.
  static constexpr int64_t kHeldPixels = 12'000'000;
  Images Upload(const PixelImage& tinted, const PixelImage* overlay);
  void Queue(const PictureRecipe& recipe, const std::string& name, int w, int h);
  void MakePending(int64_t budget);
  // One layer of `recipe` made whole into `out`, in a spare's room.
  void Rasterize(const PictureRecipe& recipe, int w, int h, ShapeRasterizer::Layer layer, PixelImage& out);
  std::vector<Pending> pending_;  // first asked first
  std::vector<Pending> idle_;     // slots free
  // The pixels of pictures uploaded to the page, kept for the next picture of about their size:
  // a few buffers of the sizes that come and go in play (a slime, a tail, a halo's picture at a
  // phone's pixel ratio); a background's or the logo's, made once in a while, are freed.
  PixelSpares spares_{8, 8u << 20, 2u << 20};
  uint64_t picturesMade_ = 0;
  // Sizes drawn by a stand-in, this frame and the last: a size is made once two frames in a
  // row want it.
  struct Asked {
    const PictureRecipe* recipe;
    int w, h;
    bool operator==(const Asked&) const = default;
  };
  std::vector<Asked> asked_, askedBefore_;
  Shown held_{kHeldLayer};
  std::vector<DrawOp> viewOps_;  // the parts drawn on the view itself
  std::vector<Rect> lit_, heldRects_;  // where the world's light reaches, and the held parts
};

}  // namespace gloop
