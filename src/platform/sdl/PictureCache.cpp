#include "platform/sdl/PictureCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include "platform/DrawList.h"

namespace gloop {

namespace {
constexpr int64_t kKeepFrames = 180;

}  // namespace

PictureCache::~PictureCache() {
  for (auto& [key, e] : entries_) {
    if (e.t.tinted) SDL_DestroyTexture(e.t.tinted);
    if (e.t.overlay) SDL_DestroyTexture(e.t.overlay);
  }
}

namespace {

// Whether every pixel of `img` is the first one's.
bool IsFlat(const PixelImage& img) {
  const size_t n = img.rgba.size();
  for (size_t i = 4; i < n; i += 4)
    if (std::memcmp(&img.rgba[i], img.rgba.data(), 4) != 0) return false;
  return n >= 4;
}

}  // namespace

SDL_Texture* PictureCache::Upload(const PixelImage& img) {
  SDL_Texture* tex =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
  if (!tex) return nullptr;
  SDL_UpdateTexture(tex, nullptr, img.rgba.data(), img.width * 4);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  return tex;
}

PictureCache::Textures PictureCache::Get(const PictureLibrary& library, const std::string& name, float w, float h) {
  const PictureRecipe* recipe = library.Find(name);
  if (!recipe) return {};
  const auto [pw, ph] = RasterSizeFor(*recipe, w, h);
  auto it = entries_.find(KeyView(name, pw, ph));
  if (it == entries_.end()) {
    Entry e;
    const PixelImage tinted = ShapeRasterizer::Rasterize(*recipe, pw, ph, ShapeRasterizer::Layer::Tinted);
    e.t.tinted = Upload(tinted);
    if (recipe->overlay.empty() && IsFlat(tinted)) {
      e.t.flat = true;
      e.t.flatColor = {tinted.rgba[0], tinted.rgba[1], tinted.rgba[2], tinted.rgba[3]};
    }
    if (!recipe->overlay.empty())
      e.t.overlay = Upload(ShapeRasterizer::Rasterize(*recipe, pw, ph, ShapeRasterizer::Layer::Overlay));
    it = entries_.emplace(std::make_tuple(name, pw, ph), e).first;
  }
  // A pinned picture counts as used in every frame until it is really drawn.
  it->second.lastUsed = pinning_ ? std::numeric_limits<int64_t>::max() : frame_;
  return it->second.t;
}

void PictureCache::EndFrame() {
  ++frame_;
  if (frame_ % 60 != 0) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      if (it->second.t.tinted) SDL_DestroyTexture(it->second.t.tinted);
      if (it->second.t.overlay) SDL_DestroyTexture(it->second.t.overlay);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace gloop
