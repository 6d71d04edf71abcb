#pragma once
// The pictures as SDL textures, rasterised on first use at the size they are drawn and kept
// while they are in use, so a window resize simply brings sharper copies.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/ShapeRasterizer.h"

namespace gloop {

class PictureCache {
 public:
  explicit PictureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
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
  /// sizes); none for a name without a recipe. Valid until the next EndFrame.
  Textures Get(const PictureLibrary& library, const std::string& name, float w, float h);
  /// Called once a frame: drops textures not drawn for a while.
  void EndFrame();
  /// While on, the pictures fetched are kept until they are next fetched with it off.
  void SetPinning(bool on) { pinning_ = on; }
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    Textures t;
    int64_t lastUsed = 0;
  };
  SDL_Texture* Upload(const PixelImage& img);
  SDL_Renderer* renderer_;
  // Found by a view of the name, so a frame's lookups copy no string.
  using Key = std::tuple<std::string, int, int>;
  using KeyView = std::tuple<std::string_view, int, int>;
  struct KeyLess {
    using is_transparent = void;
    static KeyView View(const Key& k) { return {std::get<0>(k), std::get<1>(k), std::get<2>(k)}; }
    static KeyView View(const KeyView& k) { return k; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return View(a) < View(b);
    }
  };
  std::map<Key, Entry, KeyLess> entries_;
  int64_t frame_ = 0;
  bool pinning_ = false;
};

}  // namespace gloop
