#include "platform/sdl/TextCache.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <type_traits>
#include <vector>

namespace gloop {

namespace {
constexpr int64_t kKeepFrames = 180;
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

std::string TextCache::FindFont(const std::string& fontPath) {
  std::error_code ec;
  if (!fontPath.empty()) return std::filesystem::is_regular_file(fontPath, ec) ? fontPath : std::string();
  if (const char* env = std::getenv("GLOOP_FONT"); env && *env)
    return std::filesystem::is_regular_file(env, ec) ? std::string(env) : std::string();
  for (const char* p : kDefaultFonts)
    if (std::filesystem::is_regular_file(p, ec)) return p;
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
  fonts_[{size, edged}] = f;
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

// A grey picture with alpha, kept premultiplied so that each layer is laid over it without a
// division per pixel; written out straight once at the end.
class GreyCanvas {
 public:
  GreyCanvas(int w, int h)
      : w_(w), h_(h), grey_(static_cast<size_t>(w) * static_cast<size_t>(h)), alpha_(grey_.size()) {}

  // Lays `src`'s alpha over the canvas at `x`, `y` in grey `grey`, its alpha times `alpha`.
  void Over(const SDL_Surface* src, int x, int y, float grey, float alpha) {
    const float k = alpha / 255;
    const Uint8 shift = src->format->Ashift;
    for (int sy = 0; sy < src->h; ++sy) {
      const int dy = sy + y;
      if (dy < 0 || dy >= h_) continue;
      const auto* in = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(src->pixels) + sy * src->pitch);
      const size_t row = static_cast<size_t>(dy) * static_cast<size_t>(w_);
      const int from = std::max(0, -x), to = std::min(src->w, w_ - x);
      for (int sx = from; sx < to; ++sx) {
        const auto a8 = static_cast<uint8_t>(in[sx] >> shift);
        if (a8 == 0) continue;
        const float sa = static_cast<float>(a8) * k;
        const size_t i = row + static_cast<size_t>(sx + x);
        grey_[i] = grey * sa + grey_[i] * (1 - sa);
        alpha_[i] = sa + alpha_[i] * (1 - sa);
      }
    }
  }

  // Straight-alpha RGBA32 pixels into `dst`, the canvas's size.
  void WriteTo(SDL_Surface* dst) const {
    for (int y = 0; y < h_; ++y) {
      auto* out = static_cast<uint8_t*>(dst->pixels) + y * dst->pitch;
      for (int x = 0; x < w_; ++x) {
        const size_t i = static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x);
        const float a = alpha_[i];
        const auto v = static_cast<uint8_t>(a > 0 ? std::clamp(grey_[i] / a, 0.0f, 1.0f) * 255 + 0.5f : 0);
        out[x * 4] = out[x * 4 + 1] = out[x * 4 + 2] = v;
        out[x * 4 + 3] = static_cast<uint8_t>(a * 255 + 0.5f);
      }
    }
  }

 private:
  int w_, h_;
  std::vector<float> grey_, alpha_;
};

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
    GreyCanvas canvas(out->w, out->h);
    canvas.Over(outline, 0, drop, 0, 0.4f);
    canvas.Over(outline, 0, 0, 0, 0.85f);
    canvas.Over(fill, (outline->w - fill->w) / 2, (outline->h - fill->h) / 2, 1, 1);
    canvas.WriteTo(out);
    SDL_UnlockSurface(fill);
    SDL_UnlockSurface(outline);
    SDL_UnlockSurface(out);
  }
  SDL_FreeSurface(outline);
  if (!out) return fill;
  SDL_FreeSurface(fill);
  return out;
}

SDL_Texture* TextCache::Get(const std::string& text, float pixels, int& w, int& h) {
  if (path_.empty() || text.empty() || !(pixels >= 1) || !Ready()) return nullptr;
  // DejaVu's line is about 1.16 em: size the em so a line fills the asked height.
  int size = std::clamp(static_cast<int>(std::lround(pixels / 1.16f)), 4, 400);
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
        SDL_SetTextureBlendMode(e.tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(e.tex, SDL_ScaleModeLinear);
      }
    }
    it = entries_.emplace(std::make_pair(text, size), e).first;
  }
  it->second.lastUsed = frame_;
  w = it->second.w;
  h = it->second.h;
  return it->second.tex;
}

void TextCache::EndFrame() {
  ++frame_;
  if (frame_ % 60 != 0) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      if (it->second.tex) SDL_DestroyTexture(it->second.tex);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace gloop
