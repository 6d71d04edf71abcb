#pragma once
// Text set in DejaVu Sans (or the font the player points to) with SDL2_ttf: fonts opened per
// pixel size, each line of text rendered once, at the size it is shown, into a texture of white
// letters in a dark edge and shadow, and tinted when drawn.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory_resource>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "platform/CacheAging.h"
#include "platform/sdl/KeptMemory.h"

namespace gloop {

class TextCache {
 public:
  /// `fontPath` empty: GLOOP_FONT, then the DejaVu fonts Debian installs.
  TextCache(SDL_Renderer* renderer, const std::string& fontPath);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  /// The font file in use, empty when none could be found or SDL2_ttf could not be loaded at
  /// the first text (text is then not drawn).
  const std::string& fontPath() const { return path_; }
  /// A texture of `text` for a line height of `pixels` (white letters, dark edge: `w` x `h`
  /// pixels, a little more than the letters), or null. Valid until EndFrame drops it unused.
  SDL_Texture* Get(const std::string& text, float pixels, int& w, int& h);
  void EndFrame();
  /// Opens the fonts a line of `pixels` is set in, so that the first text at that size opens
  /// none (a label a scene's warm-up finds still blank, or faded out).
  void OpenFonts(float pixels);
  size_t fontCount() const { return fonts_.size(); }
  /// While on, the texts fetched are kept until they are next fetched with it off (a scene's
  /// labels set before it is shown, however long the wait).
  void SetPinning(bool on) { pinning_ = on; }
  size_t size() const { return entries_.size(); }
  /// Textures made so far (a line of text at a size not held before).
  uint64_t texturesMade() const { return texturesMade_; }
  /// Where the font is looked for: the given path, GLOOP_FONT, then the DejaVu files.
  static std::string FindFont(const std::string& fontPath);

 private:
  struct Entry {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    int64_t lastUsed = 0;
  };
  // Loads and starts SDL2_ttf the first time text is set; false when it cannot be.
  bool Ready();
  // The font at em `size` pixels, plain or with its letters' dark edge; null if it cannot open.
  TTF_Font* Font(int size, bool edged);
  static int EdgePixels(int size);
  // The em, in pixels, that sets a line `pixels` high.
  static int EmSize(float pixels);
  // `text` set at em `size` pixels, its edge and shadow composited; the caller frees it.
  SDL_Surface* Render(int size, const std::string& text);
  SDL_Renderer* renderer_;
  std::string path_;
  bool ttfTried_ = false, ttfReady_ = false;
  // The lines' nodes and texts, and the fonts', come from a pool that keeps what a line let go
  // of for the next: a new score takes no allocation of ours once the pool holds enough.
  KeptMemory memory_{64 * 1024};
  std::pmr::map<std::pair<int, bool>, TTF_Font*> fonts_{memory_.pool()};
  using KeyView = std::tuple<std::string_view, int>;
  std::pmr::map<std::tuple<std::pmr::string, int>, Entry, NameKeyLess<int>> entries_{memory_.pool()};
  int64_t frame_ = 0;
  uint64_t texturesMade_ = 0;
  bool pinning_ = false;
};

}  // namespace gloop
