#include "platform/sdl/SceneDrawer.h"

#include <algorithm>
#include <cmath>

#include "platform/DrawList.h"
#include "platform/World.h"

namespace gloop {

namespace {

Uint8 To8(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255)); }

void SetDrawColor(SDL_Renderer* r, Color c) { SDL_SetRenderDrawColor(r, To8(c.r), To8(c.g), To8(c.b), To8(c.a)); }

}  // namespace

SceneDrawer::SceneDrawer(SDL_Renderer* renderer, const std::string& fontPath)
    : renderer_(renderer), pictures_(renderer), text_(renderer, fontPath) {}

SceneDrawer::~SceneDrawer() {
  if (bloomTarget_) SDL_DestroyTexture(bloomTarget_);
}

void SceneDrawer::DrawPicture(const std::string& name, const SDL_FRect& rect, double angle, SDL_RendererFlip flip,
                              Color c) {
  if (rect.w < 0.25f || rect.h < 0.25f || c.a <= 0) return;
  const PictureRecipe* recipe = library_->Find(name);
  if (!recipe) return;
  // A picture with a halo reaches past its rectangle, around the same centre.
  const float reach = std::max(1.0f, recipe->reach);
  const SDL_FRect dst{rect.x - rect.w * (reach - 1) * 0.5f, rect.y - rect.h * (reach - 1) * 0.5f, rect.w * reach,
                      rect.h * reach};
  auto t = pictures_.Get(*library_, name, dst.w, dst.h);
  if (!t.tinted) return;
  SDL_SetTextureColorMod(t.tinted, To8(c.r), To8(c.g), To8(c.b));
  SDL_SetTextureAlphaMod(t.tinted, To8(c.a));
  SDL_RenderCopyExF(renderer_, t.tinted, nullptr, &dst, angle, nullptr, flip);
  if (t.overlay) {
    SDL_SetTextureColorMod(t.overlay, 255, 255, 255);
    SDL_SetTextureAlphaMod(t.overlay, To8(c.a));
    SDL_RenderCopyExF(renderer_, t.overlay, nullptr, &dst, angle, nullptr, flip);
  }
  NoteGlow(name, dst, angle, flip, c);
}

void SceneDrawer::NoteGlow(const std::string& name, const SDL_FRect& dst, double angle, SDL_RendererFlip flip,
                           Color c) {
  if (!bloomOn_) return;
  Color excess{std::max(0.0f, c.r - 1), std::max(0.0f, c.g - 1), std::max(0.0f, c.b - 1), Clamp01(c.a)};
  if (excess.r + excess.g + excess.b < 0.01f) return;
  glows_.push_back({name, dst, angle, flip, excess});
}

void SceneDrawer::DrawText(const std::string& text, float pixels, float x, float y, TextAlign align, Color c) {
  int w = 0, h = 0;
  SDL_Texture* tex = text_.Get(text, pixels, w, h);
  if (!tex) return;
  float left = align == TextAlign::Left    ? x
               : align == TextAlign::Right ? x - static_cast<float>(w)
                                           : x - static_cast<float>(w) * 0.5f;
  SDL_FRect dst{left, y - static_cast<float>(h) * 0.5f, static_cast<float>(w), static_cast<float>(h)};
  SDL_SetTextureColorMod(tex, To8(c.r), To8(c.g), To8(c.b));
  SDL_SetTextureAlphaMod(tex, To8(c.a));
  SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
}

void SceneDrawer::DrawBloom(SDL_Rect view, float intensity) {
  if (glows_.empty()) return;
  const int bw = std::max(1, view.w / 4), bh = std::max(1, view.h / 4);
  if (!bloomTarget_ || bw != bloomW_ || bh != bloomH_) {
    if (bloomTarget_) SDL_DestroyTexture(bloomTarget_);
    bloomTarget_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, bw, bh);
    bloomW_ = bw;
    bloomH_ = bh;
    if (!bloomTarget_) return;
    SDL_SetTextureScaleMode(bloomTarget_, SDL_ScaleModeLinear);
  }
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  if (SDL_SetRenderTarget(renderer_, bloomTarget_) != 0) return;
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  // The glowing parts, a little larger than themselves, at a quarter of the resolution.
  for (const Glow& g : glows_) {
    float cx = (g.dst.x + g.dst.w * 0.5f) * 0.25f, cy = (g.dst.y + g.dst.h * 0.5f) * 0.25f;
    float w = g.dst.w * 0.25f * 1.35f + 1, h = g.dst.h * 0.25f * 1.35f + 1;
    SDL_FRect dst{cx - w * 0.5f, cy - h * 0.5f, w, h};
    Color c = g.color * std::max(0.0f, intensity);
    auto t = pictures_.Get(*library_, g.picture, w, h);
    if (!t.tinted) continue;
    SDL_SetTextureColorMod(t.tinted, To8(c.r), To8(c.g), To8(c.b));
    SDL_SetTextureAlphaMod(t.tinted, To8(g.color.a));
    SDL_RenderCopyExF(renderer_, t.tinted, nullptr, &dst, g.angle, nullptr, g.flip);
  }
  SDL_SetRenderTarget(renderer_, previous);
  SDL_RenderSetViewport(renderer_, &view);
  // Spread it: the soft copy added over the scene at a few offsets.
  SDL_SetTextureBlendMode(bloomTarget_, SDL_BLENDMODE_ADD);
  const float spread = static_cast<float>(view.h) / 160.0f;
  const float offsets[][3] = {{0, 0, 0.5f},
                              {spread, 0, 0.3f},
                              {-spread, 0, 0.3f},
                              {0, spread, 0.3f},
                              {0, -spread, 0.3f},
                              {2 * spread, 2 * spread, 0.15f},
                              {-2 * spread, -2 * spread, 0.15f},
                              {2 * spread, -2 * spread, 0.15f},
                              {-2 * spread, 2 * spread, 0.15f}};
  for (const auto& o : offsets) {
    SDL_FRect dst{o[0], o[1], static_cast<float>(view.w), static_cast<float>(view.h)};
    SDL_SetTextureAlphaMod(bloomTarget_, To8(o[2]));
    SDL_RenderCopyF(renderer_, bloomTarget_, nullptr, &dst);
  }
}

void SceneDrawer::DrawOps(const std::vector<DrawOp>& ops) {
  for (const DrawOp& op : ops) {
    if (op.kind == DrawOp::Kind::Text) {
      DrawText(*op.name, op.pixels, op.x, op.y, op.align, op.color);
    } else {
      const int flip = (op.flipX ? SDL_FLIP_HORIZONTAL : 0) | (op.flipY ? SDL_FLIP_VERTICAL : 0);
      DrawPicture(*op.name, SDL_FRect{op.x, op.y, op.w, op.h}, op.angle, static_cast<SDL_RendererFlip>(flip), op.color);
    }
  }
}

void SceneDrawer::Prepare(World& world, SDL_Rect view) {
  pictures_.SetPinning(true);
  Draw(world, view);
  pictures_.SetPinning(false);
}

void SceneDrawer::Draw(World& world, SDL_Rect view) {
  library_ = &world.scenes().pictures();
  SDL_RenderSetViewport(renderer_, nullptr);
  SetDrawColor(renderer_, kBorderColor);
  SDL_RenderClear(renderer_);
  SDL_RenderSetViewport(renderer_, &view);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);

  const float vw = static_cast<float>(view.w), vh = static_cast<float>(view.h);
  const DrawFrame frame = BuildDrawFrame(world, vw, vh);
  SetDrawColor(renderer_, frame.background);
  SDL_Rect full{0, 0, view.w, view.h};
  SDL_RenderFillRect(renderer_, &full);

  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // The world, each part with its own glow; the interface itself does not glow.
  auto drawWorld = [&](const std::vector<DrawOp>& ops) {
    bloomOn_ = frame.bloom;
    glows_.clear();
    if (frame.worldVisible) {
      DrawOps(ops);
      if (bloomOn_) DrawBloom(view, frame.bloomIntensity);
    }
    bloomOn_ = false;
  };
  drawWorld(frame.world);
  DrawOps(frame.interface);
  if (!frame.over.empty()) drawWorld(frame.over);
  pictures_.EndFrame();
  text_.EndFrame();
  SDL_RenderSetViewport(renderer_, nullptr);
}

}  // namespace gloop
