#pragma once
// The pictures as SDL textures, rasterised on first use at the size they are drawn and kept
// while they are in use, so a window resize simply brings sharper copies.
#include <SDL.h>

#include <array>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory_resource>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/CacheAging.h"
#include "platform/sdl/KeptMemory.h"
#include "platform/Math.h"
#include "platform/PicturePrint.h"
#include "platform/PixelSpares.h"
#include "platform/ShapeRasterizer.h"

namespace gloop {

class PictureCache {
 public:
  explicit PictureCache(SDL_Renderer* renderer);
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  struct Textures {
    SDL_Texture* tinted = nullptr;
    SDL_Texture* overlay = nullptr;  // may be null
    /// Every pixel of the picture is `flatColor` (no overlay): an upright copy is a filled
    /// rectangle.
    bool flat = false;
    SDL_Color flatColor{};
  };
  /// Textures for the picture `name` of `library` drawn `w` x `h` pixels (rounded into a few
  /// sizes); none for a name without a recipe. Valid until the next EndFrame. A picture already
  /// made at another size is handed out at that size while the new one is made on a thread of
  /// its own, unless the frame is exact.
  /// `anySize`: a picture already made at another size serves as it is, and no new size is made
  /// (a glow, blurred anyway).
  Textures Get(const PictureLibrary& library, const std::string& name, float w, float h, bool anySize = false);
  /// The picture `name` drawn `w` x `h` pixels as one texture with `look` laid in, and its
  /// opaque middle in texels (measured only where every picture is printed: a GPU copies a
  /// print whole); none for a name without a recipe, or when every print of the picture is
  /// already in use this frame (its colour changing fast). Only while prints are on.
  struct Print {
    SDL_Texture* texture = nullptr;
    PrintShape shape;
  };
  Print GetPrint(const PictureLibrary& library, const std::string& name, float w, float h, PrintLook look);
  /// Which pictures are kept as images, so prints can be made of them: every picture, for a
  /// renderer that pays for colour changes pixel by pixel (sized to the pixel, so a copy can be
  /// one texel to a pixel); those of two layers, for one that pays per layer drawn. Set before
  /// the first picture is fetched.
  enum class PrintMode { None, Layered, All };
  void SetPrints(PrintMode mode) { mode_ = mode; }
  /// Takes in the pictures the thread has made since; called before a frame is drawn.
  void Adopt();
  /// While on, every picture is handed out at its own size, made at once if need be (a frame
  /// that is kept, as a screenshot is).
  void SetExact(bool on) { exact_ = on; }
  /// Called once a frame: drops textures not drawn for a while.
  void EndFrame();
  /// While on, the pictures fetched are kept until they are next fetched with it off.
  void SetPinning(bool on) { pinning_ = on; }
  size_t size() const { return entries_.size(); }
  /// Textures made so far (a picture's layers or prints at a size or look not held before).
  uint64_t texturesMade() const { return texturesMade_; }

 private:
  struct PrintSlot {
    uint32_t look = 0;
    Print print;
    int64_t lastUsed = 0;
  };
  static constexpr size_t kMemoryBytes = 256 * 1024;
  // A few looks a picture: a colour that changes every frame takes the layered copy instead.
  static constexpr size_t kLooksKept = 4;
  struct Entry {
    Textures t;
    int64_t lastUsed = 0;
    // Printed when drawn: the layers, and the prints made of them. On a GPU the layers are let
    // go once printed (made again for another look), so a picture costs one texture.
    bool printed = false;
    PixelImage tinted, overlay;
    std::array<PrintSlot, kLooksKept> prints{};
    size_t looks = 0;  // prints in use
  };
  SDL_Texture* Upload(const PixelImage& img);
  // Lets go of an entry's textures, and gives its layers' pixels back.
  void Destroy(Entry& e);
  bool KeepsLayers(bool layered) const { return mode_ == PrintMode::All || (mode_ == PrintMode::Layered && layered); }
  // A picture's entry: its layers' textures, or its layers kept for printing.
  // The layers are taken (or uploaded and their pixels given back).
  Entry Make(PixelImage& tinted, PixelImage* overlay);
  void UploadLayers(Entry& e, const PictureRecipe& recipe, int w, int h);
  // Makes the layers again if they were let go.
  void Remake(Entry& e, const PictureRecipe& recipe, int w, int h);
  // On a GPU, the layers' images are let go once a texture holds what they show.
  bool LetsGoOfLayers() const { return mode_ == PrintMode::Layered; }
  void LetGo(Entry& e);
  // The pixels let go of (a picture dropped, a GPU's layers once printed), kept for the next
  // picture made here or queued for the thread: making a picture of a size made before then
  // takes no allocation. A few buffers of the sizes that come and go in play (a slime, a
  // pellet, a glow), 4 MiB at most; a large picture's pixels (a background, the logo), made once
  // in a while, are freed at once.
  PixelSpares spares_{16, 4u << 20, 1u << 20};
  // One layer of `recipe` into `out`, in a spare's room when its own is too small.
  void RasterizeLayer(const PictureRecipe& recipe, int w, int h, ShapeRasterizer::Layer layer, PixelImage& out);
  // What a copy of the print `img` needs to know of it.
  PrintShape ShapeFor(const PixelImage& img) const {
    return mode_ == PrintMode::All ? ShapeOf(img) : PrintShape{img.width, img.height, {}, 0, 0};
  }
  // A print slot of `e` to fill, freed if need be; null when all are in use this frame.
  PrintSlot* FreeSlot(Entry& e);
  // The entry that draws `name` at `w` x `h`, made or standing in; null without a recipe. A new
  // size made aside is also printed with `look` when there is one.
  struct Found {
    Entry* entry = nullptr;
    const PictureRecipe* recipe = nullptr;
    int w = 0, h = 0;  // the entry's raster size
  };
  Found Find(const PictureLibrary& library, const std::string& name, float w, float h, const PrintLook* look,
             bool anySize = false);
  SDL_Renderer* renderer_;
  // The entries' nodes and names come from a pool that keeps what an entry let go of for the
  // next: pictures made and dropped as play goes on take no allocation once it holds enough.
  KeptMemory memory_{kMemoryBytes};
  using Key = std::tuple<std::pmr::string, int, int>;
  using KeyView = std::tuple<std::string_view, int, int>;
  using Entries = std::pmr::map<Key, Entry, NameKeyLess<int, int>>;
  Entries entries_{memory_.pool()};
  int64_t frame_ = 0;
  uint64_t texturesMade_ = 0;
  bool pinning_ = false;
  bool exact_ = false;
  PrintMode mode_ = PrintMode::None;

  void Queue(const PictureLibrary& library, const std::string& name, int w, int h, const PictureRecipe& recipe,
             const PrintLook* look);
  // Enters a picture made, its key's name made in the pool.
  Entries::iterator Insert(std::string_view name, int w, int h, Entry e);
  void Work();
  // The thread's work, in slots made once and used again: a recipe of its own, so a world that
  // ends meanwhile takes nothing from it. Free slots belong to the frame's thread; a queued one
  // is the thread's from when it takes it until it is done; a done one is the frame's again.
  struct Job {
    enum class State { Free, Queued, Working, Done };
    State state = State::Free;
    uint64_t order = 0;  // when it was queued: the oldest is made and handed over first
    std::string name;
    int w = 0, h = 0;
    PictureRecipe recipe;
    PixelImage tinted, overlay;
    bool hasLook = false;
    PrintLook look;
    PixelImage print;
    PrintShape shape;
  };
  // Sizes waiting at once: a slime growing asks for a new one every few frames and the thread
  // makes one in about as long; a size asked for while every slot is taken is asked for again.
  static constexpr size_t kJobSlots = 8;
  static constexpr size_t kNameRoom = 64;  // a slot's name, before it takes an allocation
  // Made with the worker, each slot's recipe room sized to the largest recipe of the library.
  std::vector<Job> jobs_;
  uint64_t queued_ = 0;
  size_t pending_ = 0;  // slots not free
  // The slot of `name` at `w` x `h` not yet handed over, or null.
  Job* Pending(std::string_view name, int w, int h);
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread worker_;
};

/// A colour channel as SDL's byte, clamped.
inline Uint8 To8(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255)); }

/// Where a picture `name` of `library` drawn in `rect` (view pixels) lands, its reach included
/// (`dst`); false when it draws nothing.
bool PlacePicture(const PictureLibrary& library, const std::string& name, const SDL_FRect& rect, Color c,
                  const PictureRecipe*& recipe, SDL_FRect& dst);

}  // namespace gloop
