#include "platform/sdl/TextCache.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace gloop {

namespace {
constexpr int64_t kKeepFrames = 180;
const char* const kDefaultFonts[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                     "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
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
    : renderer_(renderer), path_(FindFont(fontPath)) {
  if (!path_.empty()) ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) path_.clear();
}

TextCache::~TextCache() {
  for (auto& [key, e] : entries_) SDL_DestroyTexture(e.tex);
  for (auto& [size, f] : fonts_)
    if (f) TTF_CloseFont(f);
  if (ttfReady_) TTF_Quit();
}

TTF_Font* TextCache::Font(int size) {
  auto it = fonts_.find(size);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(path_.c_str(), size);
  fonts_[size] = f;
  return f;
}

SDL_Texture* TextCache::Get(const std::string& text, float pixels, int& w, int& h) {
  if (path_.empty() || text.empty() || !(pixels >= 1)) return nullptr;
  // DejaVu's line is about 1.16 em: size the em so a line fills the asked height.
  int size = std::clamp(static_cast<int>(std::lround(pixels / 1.16f)), 4, 400);
  auto key = std::make_pair(text, size);
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    TTF_Font* font = Font(size);
    if (!font) return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = text.find('\n') != std::string::npos ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, 0)
                                                          : TTF_RenderUTF8_Blended(font, text.c_str(), white);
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
    it = entries_.emplace(key, e).first;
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
