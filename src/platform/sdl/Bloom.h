#pragma once
// The glow of over-bright colours on SDL's renderer: the glowing parts drawn at a quarter of the
// view's resolution, spread there, and added back over the view, only in the tiles their light
// reaches. The drawer that owns it hands in what a frame needs.
#include <SDL.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory_resource>
#include <span>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/CacheAging.h"
#include "platform/DrawList.h"
#include "platform/GlowSpread.h"
#include "platform/Math.h"
#include "platform/PixelSpares.h"
#include "platform/sdl/KeptMemory.h"
#include "platform/sdl/PictureCache.h"

namespace gloop {

class SdlBloom {
 public:
  /// `software`: the renderer is SDL's software one, which stretches copies itself.
  SdlBloom(SDL_Renderer* renderer, bool software);
  ~SdlBloom();
  SdlBloom(const SdlBloom&) = delete;
  SdlBloom& operator=(const SdlBloom&) = delete;

  /// The over-bright part of each picture's colour in `ops`, to be spread next.
  void Collect(const std::vector<DrawOp>& ops, const PictureLibrary& library);
  /// Draws the collected glows small and spreads them; true when there is light to add. The
  /// render target is left as it was. `pixels`: the software renderer's pixels the light is
  /// added into directly, or null for the renderer to add it; the same for the Add that
  /// follows. Without pixels the glows are laid and spread on threads of the bloom's own, a band
  /// of rows each, while the caller draws on, until the Add.
  bool Spread(SDL_Rect view, float intensity, PictureCache& pictures, const PictureLibrary& library,
              SDL_Surface* pixels);
  /// Adds the spread glow over the view.
  void Add(SDL_Rect view, SDL_Surface* pixels);
  /// Called once a frame: lets go of the glowing pictures not drawn for a while.
  void EndFrame();
  /// Called as a frame begins, before its pictures are laid out: wakes the bloom's threads if
  /// the last frame handed them a spread, so that they are awake when this one's is handed over
  /// (a sleeping thread takes tens of microseconds to wake).
  void Rouse();
  /// While on, every glowing picture is laid at its own size, made at once if need be (a frame
  /// that is kept, as a screenshot is).
  void SetExact(bool on) { exact_ = on; }
  /// Small copies of glowing pictures begun so far (a size not held before).
  uint64_t picturesMade() const { return made_; }

 private:
  struct Glow {
    const std::string* picture;  // the drawn component's, alive for the frame
    SDL_FRect dst;
    double angle;
    SDL_RendererFlip flip;
    Color color;
  };
  // Draws the copies of `texture`'s texels (added, as its blend mode is set).
  void DrawCopies(SDL_Texture* texture);
  // The software renderer's spread, from the glows drawn small in the target (current);
  // `previous` is the target to go back to. Then added into its pixels.
  bool SpreadOnCpu(SDL_Rect view, SDL_Texture* previous, std::span<const GlowTap> taps);
  void AddOnCpu(SDL_Rect view, SDL_Surface* pixels);
  // On each of the bloom's threads: bands of rows of the glows laid small, and once every band
  // is laid, spread, for the Add to hand over.
  void Work();
  // Lays and then spreads each band not yet taken by a thread.
  void RunBands();
  // Until the threads have spread what they were handed, taking on what no thread has.
  void Wait();
  // The glowing picture `name` made `w` x `h` texels to be laid small, or another size of it
  // standing in while its own is made a few rows a frame; null without a recipe.
  const PixelImage* Small(const PictureLibrary& library, const std::string& name, int w, int h);
  // The size the picture laid `w` x `h` texels is made at.
  static std::pair<int, int> SmallRaster(int w, int h);
  static constexpr int kFewTexels = 8;
  // The spread's lit texels handed to the renderer's texture, each rectangle with a dark texel
  // around it, which its smooth enlargement reads.
  bool Upload();

  SDL_Renderer* renderer_;
  bool software_;
  // On SDL's software renderer, the glowing parts drawn at a quarter of the view's resolution,
  // read back and spread on the CPU. On any other, the glowing parts are laid small and spread
  // on the CPU too, and their light handed to the renderer's texture `light_`, enlarged over the
  // view where it reaches: a GPU (and a CPU emulating one) pays more for switching to a target
  // of its own and reading it back in the same frame than for that. Its texels keep blue in
  // their low byte, as the driver does (it copies them with no reordering).
  // The light goes to each of two textures in turn: writing into the one the last add drew from
  // makes the driver wait for the frame drawn so far (a third of a millisecond on Mesa's CPU
  // GL, whatever that frame drew); the other is free at once.
  SDL_Texture* target_ = nullptr;
  std::array<SDL_Texture*, 2> lights_{};
  SDL_Texture* light_ = nullptr;  // this add's
  static constexpr GlowChannels kLightChannels{0, 8, 16};
  int w_ = 0, h_ = 0;
  // The tiles, marked where the glows and their spread reach, and their rectangles, in bloom
  // texels.
  static constexpr int kTile = 4;
  static constexpr uint8_t kLitTile = 2;
  // The pixels of a new size of a glowing picture made in a frame.
  static constexpr int64_t kSmallRowsPixels = 4096;
  std::vector<uint8_t> tiles_;
  std::vector<PixelRect> lit_;
  // Where the light handed to the renderer is enlarged from, in texels, and what a rectangle of
  // it costs a GPU beside its texels (as many texels' worth).
  std::vector<PixelRect> reach_;
  static constexpr int kRectTexels = 32;
  // The glowing pictures made small on the CPU, kept while they glow; a new size is made a few
  // rows a frame from a recipe of its own. Their entries come from a pool and their pixels from
  // the room of those let go of, and the job and its recipe are used again: a new size takes
  // no allocation once there is room.
  struct SmallPicture {
    PixelImage image;
    int64_t lastUsed = 0;
  };
  KeptMemory memory_{16 * 1024};
  std::pmr::map<std::tuple<std::pmr::string, int, int>, SmallPicture, NameKeyLess<int, int>> smalls_{memory_.pool()};
  PixelSpares spares_{8, 1u << 20, 256u << 10};
  uint64_t made_ = 0;
  // Enters a small picture made, its key's name made in the pool; one made meanwhile gives way.
  void AddSmall(std::string_view name, int w, int h, PixelImage image);
  int64_t frame_ = 0;
  bool exact_ = false;
  PictureRecipe jobRecipe_;
  std::string jobName_;
  int jobW_ = 0, jobH_ = 0;
  ShapeRasterizer::Job job_;
  bool jobRunning_ = false;
  // The copies of an enlargement: texels, where they land, at what alpha; and on a GPU their
  // corners, drawn at once.
  struct Copy {
    PixelRect from;
    SDL_FRect to;
    Uint8 alpha;
  };
  std::vector<Copy> copies_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  // The spread on the CPU: the glows drawn small (read back, or laid there in the order of
  // `light_`'s texels), spread, the texels of each row that are lit, and the view's pixels the
  // light reaches.
  std::vector<uint32_t> in_, out_;
  std::vector<PixelRect> areas_;
  std::vector<std::pair<int, int>> litRows_;
  std::vector<Glow> glows_;
  // What the threads lay and spread: each glow's picture made small and its place, the taps,
  // and the bands of rows to lay (about as much of the pictures in each: `rowLaid_`, each row's
  // texels to lay) and to spread (about as many lit texels in each). `handed_` counts the
  // spreads handed over (the threads wait on it); `taken_` counts the bands taken by a thread,
  // to lay and then to spread, `laid_` and `finished_` those done. A band is spread once every
  // band is laid, as its spread reads the rows of those beside it.
  struct Lay {
    const PixelImage* small;
    GlowPlace at;
  };
  std::vector<Lay> lays_;
  std::array<GlowTap, 9> taps_{};
  // Twice as many bands as threads: the drawing thread, taking on what the threads have not,
  // then finds smaller pieces left, and the threads' shares even out.
  static constexpr int kBands = 8, kThreads = 4;
  static constexpr int kSampledCost = 4;
  std::array<std::pair<int, int>, kBands> layBands_{}, bands_{};
  std::vector<int> rowTexels_, rowLaid_;
  std::vector<std::thread> workers_;
  std::atomic<int> taken_{2 * kBands}, laid_{kBands};
  std::atomic<uint32_t> handed_{0};
  // How long a thread woken as a frame begins stays awake for its spread (pauses), and whether
  // the last frame and this one handed one over.
  static constexpr int kRousedSpins = 2048;
  bool handedLastFrame_ = false, handedThisFrame_ = false;
  std::atomic<int> finished_{kBands};
  std::atomic<bool> quit_{false};
};

}  // namespace gloop
