#include "platform/sdl/TextCache.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string_view>
#include <type_traits>

#include "platform/CacheAging.h"

namespace gloop {

namespace {
const char* const kDefaultFonts[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                     "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};

// SDL2_ttf is loaded when the first line of text is set, not with the program: it brings the
// font and shaping libraries, which a launch would otherwise map before its first frame, and
// the first frames (the logo fading in) show no text.
struct Ttf {
  decltype(&TTF_Init) init;
  decltype(&TTF_Quit) quit;
  decltype(&TTF_OpenFont) openFont;
  decltype(&TTF_CloseFont) closeFont;
  decltype(&TTF_SetFontOutline) setFontOutline;
  decltype(&TTF_RenderUTF8_Blended) renderBlended;
  decltype(&TTF_RenderUTF8_Blended_Wrapped) renderBlendedWrapped;
};

// The library's functions, or null when it cannot be loaded.
const Ttf* LoadTtf() {
  static const Ttf* ttf = []() -> const Ttf* {
    void* lib = SDL_LoadObject("libSDL2_ttf-2.0.so.0");
    if (!lib) return nullptr;
    static Ttf t;
    auto get = [lib](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_LoadFunction(lib, name));
      return fn != nullptr;
    };
    const bool all = get(t.init, "TTF_Init") && get(t.quit, "TTF_Quit") && get(t.openFont, "TTF_OpenFont") &&
                     get(t.closeFont, "TTF_CloseFont") && get(t.setFontOutline, "TTF_SetFontOutline") &&
                     get(t.renderBlended, "TTF_RenderUTF8_Blended") &&
                     get(t.renderBlendedWrapped, "TTF_RenderUTF8_Blended_Wrapped");
    return all ? &t : nullptr;
  }();
  return ttf;
}

}  // namespace

// Whether `path` is a file that begins as a TrueType or OpenType font (or a collection of them)
// does: anything else would open and draw no letter, without a word.
static bool LooksLikeFont(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  char tag[4] = {};
  if (!in.read(tag, sizeof tag)) return false;
  const std::string_view t(tag, sizeof tag);
  return t == std::string_view("\0\1\0\0", 4) || t == "true" || t == "OTTO" || t == "ttcf" || t == "typ1";
}

std::string TextCache::FindFont(const std::string& fontPath) {
  if (!fontPath.empty()) return LooksLikeFont(fontPath) ? fontPath : std::string();
  if (const char* env = std::getenv("GLOOP_FONT"); env && *env)
    return LooksLikeFont(env) ? std::string(env) : std::string();
  for (const char* p : kDefaultFonts)
    if (LooksLikeFont(p)) return p;
  return {};
}

TextCache::TextCache(SDL_Renderer* renderer, const std::string& fontPath)
    : renderer_(renderer), path_(FindFont(fontPath)) {}

TextCache::~TextCache() {
  for (auto& [key, e] : entries_) SDL_DestroyTexture(e.tex);
  for (auto& [key, f] : fonts_)
    if (f) LoadTtf()->closeFont(f);
  if (ttfReady_) LoadTtf()->quit();
}

bool TextCache::Ready() {
  if (!ttfTried_) {
    ttfTried_ = true;
    const Ttf* ttf = LoadTtf();
    ttfReady_ = ttf && ttf->init() == 0;
    if (!ttfReady_) {
      SDL_Log("text is not drawn: SDL2_ttf could not be loaded");
      path_.clear();
    }
  }
  return ttfReady_;
}

TTF_Font* TextCache::Font(int size, bool edged) {
  auto it = fonts_.find({size, edged});
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = LoadTtf()->openFont(path_.c_str(), size);
  // The edge is set once, on a font of its own: setting it changes the letters, so SDL2_ttf
  // drops the letters it has made each time it is set, and each new line would make them all
  // again.
  if (f && edged) LoadTtf()->setFontOutline(f, EdgePixels(size));
  fonts_.emplace(std::pair(size, edged), f);
  return f;
}

int TextCache::EdgePixels(int size) {
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) / 12)));
}

namespace {

// `text` in `font`, white, as 32-bit pixels with alpha (SDL2_ttf's own layout), or null.
SDL_Surface* RenderWhite(TTF_Font* font, const std::string& text) {
  const SDL_Color white{255, 255, 255, 255};
  const Ttf* ttf = LoadTtf();
  SDL_Surface* s = text.find('\n') != std::string::npos ? ttf->renderBlendedWrapped(font, text.c_str(), white, 0)
                                                        : ttf->renderBlended(font, text.c_str(), white);
  if (s && s->format->BytesPerPixel != 4) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    s = rgba;
  }
  return s;
}

// A surface's alpha bytes, its geometry held apart from the pixels being written.
struct Alphas {
  explicit Alphas(const SDL_Surface* s)
      : pixels(static_cast<const uint8_t*>(s->pixels)), pitch(s->pitch), w(s->w), h(s->h), shift(s->format->Ashift) {}
  // Row y's pixels, or null past the surface.
  const Uint32* Row(int y) const {
    return y >= 0 && y < h ? reinterpret_cast<const Uint32*>(pixels + static_cast<ptrdiff_t>(y) * pitch) : nullptr;
  }
  uint32_t At(const Uint32* row, int x) const { return row && x >= 0 && x < w ? (row[x] >> shift) & 0xff : 0; }
  const uint8_t* pixels;
  int pitch, w, h, shift;
};

// x * y / 255 for bytes, rounded.
inline uint32_t Mul255(uint32_t x, uint32_t y) {
  const uint32_t t = x * y + 128;
  return (t + (t >> 8)) >> 8;
}

// White letters (`fill`'s alpha, centred on `edge`) over their black edge (`edge`'s alpha at
// 85 %) and its soft shadow (the edge `drop` rows lower, at 40 %), into `out` (RGBA32, as wide
// as the edge and `drop` rows taller), straight alpha. One pass in bytes: a new score at a
// large size is set while the slime flies, so this is frame time.
void ComposeEdged(const SDL_Surface* fillSurface, const SDL_Surface* edgeSurface, int drop, SDL_Surface* out) {
  constexpr uint32_t kShadow = 102, kEdge = 217;  // 0.4 and 0.85 of 255
  const Alphas fill(fillSurface), edge(edgeSurface);
  const int fx = (edge.w - fill.w) / 2, fy = (edge.h - fill.h) / 2;
  const int w = out->w, h = out->h, pitch = out->pitch;
  auto* base = static_cast<uint8_t*>(out->pixels);
  for (int y = 0; y < h; ++y) {
    const Uint32* shadowRow = edge.Row(y - drop);
    const Uint32* edgeRow = edge.Row(y);
    const Uint32* fillRow = fill.Row(y - fy);
    auto* px = reinterpret_cast<Uint32*>(base + static_cast<ptrdiff_t>(y) * pitch);
    for (int x = 0; x < w; ++x) {
      const uint32_t shadow = Mul255(edge.At(shadowRow, x), kShadow);
      const uint32_t e = Mul255(edge.At(edgeRow, x), kEdge);
      const uint32_t f = fill.At(fillRow, x - fx);
      if ((shadow | e | f) == 0) {
        px[x] = 0;
        continue;
      }
      const uint32_t under = e + Mul255(shadow, 255 - e);  // black: only its alpha counts
      const uint32_t a = f + Mul255(under, 255 - f);
      // The premultiplied grey is f (white letters over black); straight, f / a.
      const uint32_t grey = f == 0 ? 0 : f == a ? 255 : std::min<uint32_t>(255, (f * 255 + a / 2) / a);
      const uint8_t bytes[4] = {static_cast<uint8_t>(grey), static_cast<uint8_t>(grey), static_cast<uint8_t>(grey),
                                static_cast<uint8_t>(a)};
      std::memcpy(&px[x], bytes, 4);
    }
  }
}

}  // namespace

SDL_Surface* TextCache::Render(int size, const std::string& text) {
  TTF_Font* font = Font(size, false);
  TTF_Font* edged = Font(size, true);
  if (!font) return nullptr;
  SDL_Surface* fill = RenderWhite(font, text);
  if (!fill) return nullptr;
  // White letters in a dark edge with a soft drop shadow: they read over confetti, bright
  // bars and every background colour. The edge is black, so the tint a label is drawn with
  // colours the letters alone.
  const int drop = std::max(1, static_cast<int>(std::lround(static_cast<float>(size) / 16)));
  SDL_Surface* outline = edged ? RenderWhite(edged, text) : nullptr;
  if (!outline) return fill;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, outline->w, outline->h + drop, 32, SDL_PIXELFORMAT_RGBA32);
  if (out) {
    SDL_LockSurface(out);
    SDL_LockSurface(outline);
    SDL_LockSurface(fill);
    ComposeEdged(fill, outline, drop, out);
    SDL_UnlockSurface(fill);
    SDL_UnlockSurface(outline);
    SDL_UnlockSurface(out);
  }
  SDL_FreeSurface(outline);
  if (!out) return fill;
  SDL_FreeSurface(fill);
  return out;
}

int TextCache::EmSize(float pixels) {
  // DejaVu's line is about 1.16 em: size the em so a line fills the asked height.
  return std::clamp(static_cast<int>(std::lround(pixels / 1.16f)), 4, 400);
}

void TextCache::OpenFonts(float pixels) {
  if (path_.empty() || !(pixels >= 1) || !Ready()) return;
  const int size = EmSize(pixels);
  Font(size, false);
  Font(size, true);
}

SDL_Texture* TextCache::Get(const std::string& text, float pixels, int& w, int& h) {
  if (path_.empty() || text.empty() || !(pixels >= 1) || !Ready()) return nullptr;
  const int size = EmSize(pixels);
  auto it = entries_.find(KeyView(text, size));
  if (it == entries_.end()) {
    SDL_Surface* s = Render(size, text);
    Entry e;
    if (s) {
      e.tex = SDL_CreateTextureFromSurface(renderer_, s);
      e.w = s->w;
      e.h = s->h;
      SDL_FreeSurface(s);
      if (e.tex) {
        ++texturesMade_;
        SDL_SetTextureBlendMode(e.tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(e.tex, SDL_ScaleModeLinear);
      }
    }
    // The key's text is made in the pool, from a view: no string of the heap's on the way.
    it = entries_
             .emplace(std::piecewise_construct, std::forward_as_tuple(std::string_view(text), size),
                      std::forward_as_tuple(e))
             .first;
  }
  it->second.lastUsed = pinning_ ? std::numeric_limits<int64_t>::max() : frame_;
  w = it->second.w;
  h = it->second.h;
  return it->second.tex;
}

void TextCache::EndFrame() {
  EndCacheFrame(frame_, entries_, [](Entry& e) {
    if (e.tex) SDL_DestroyTexture(e.tex);
  });
}

}  // namespace gloop
