#pragma once
// Text set in DejaVu Sans (or the font the player points to) with SDL2_ttf: fonts opened per
// pixel size, each line of text rendered once into a white texture and tinted when drawn.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace gloop {

class TextCache {
 public:
  /// `fontPath` empty: GLOOP_FONT, then the DejaVu fonts Debian installs.
  TextCache(SDL_Renderer* renderer, const std::string& fontPath);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  /// The font file in use, empty when none could be found (text is then not drawn).
  const std::string& fontPath() const { return path_; }
  /// A white texture of `text` for a line height of `pixels`, or null.
  SDL_Texture* Get(const std::string& text, float pixels, int& w, int& h);
  void EndFrame();
  /// Where the font is looked for: the given path, GLOOP_FONT, then the DejaVu files.
  static std::string FindFont(const std::string& fontPath);

 private:
  struct Entry {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    int64_t lastUsed = 0;
  };
  TTF_Font* Font(int size);
  SDL_Renderer* renderer_;
  std::string path_;
  bool ttfReady_ = false;
  std::map<int, TTF_Font*> fonts_;
  std::map<std::pair<std::string, int>, Entry> entries_;
  int64_t frame_ = 0;
};

}  // namespace gloop
