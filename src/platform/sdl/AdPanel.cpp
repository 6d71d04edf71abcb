/*
 * Paints the simulated video with plain rectangles and cached text, from the backdrop up to the
 * close control. What it shows follows from the inherited `elapsed()` measured against `kLength`,
 * so drawing only reads the playback state. The layout is designed for a view 1080 wide and scaled
 * to the real one.
 */
#include "platform/sdl/AdPanel.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/TextCache.h"

namespace gloop {

namespace {

void Fill(SDL_Renderer* r, float x, float y, float w, float h, Uint8 red, Uint8 green, Uint8 blue, Uint8 alpha = 255) {
  SDL_SetRenderDrawColor(r, red, green, blue, alpha);
  SDL_FRect rect{x, y, w, h};
  SDL_RenderFillRectF(r, &rect);
}

}  // namespace

// Both are defined here because `unique_ptr` needs the complete `TextCache` to delete it, and the
// header only declares it.
AdPanel::AdPanel() = default;
AdPanel::~AdPanel() = default;

SDL_FRect AdPanel::CloseRect(float viewW, float viewH) const {
  const Rect c = CloseControl(viewW, viewH);
  return {c.x, c.y, c.w, c.h};
}

void AdPanel::Draw(SDL_Renderer* r, SDL_Rect view, const std::string& fontPath) {
  if (!showing()) return;
  // Textures belong to the renderer that made them, so a different renderer gets a new cache.
  // `fontPath` is used only at that moment.
  if (!text_ || textRenderer_ != r) {
    text_ = std::make_unique<TextCache>(r, fontPath);
    textRenderer_ = r;
  }
  const float vx = static_cast<float>(view.x), vy = static_cast<float>(view.y);
  // `k` scales heights as well as widths: a view 540 wide gives 0.5, whatever its height.
  const float vw = static_cast<float>(view.w), vh = static_cast<float>(view.h), k = vw / 1080.0f;
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  Fill(r, vx, vy, vw, vh, 8, 9, 16);

  // The "video": slow bands of colour drifting across a screen in the middle.
  const float sx = vx + 60 * k, sw = vw - 120 * k, sh = sw * 9 / 16, sy = vy + vh * 0.5f - sh * 0.5f;
  const int bands = 12;
  for (int i = 0; i < bands; ++i) {
    // Neighbouring bands are 0.55 radians apart, so the twelve span 6.05, nearly one full colour
    // cycle.
    const float phase = elapsed() * 0.9f + static_cast<float>(i) * 0.55f;
    const auto c = [&](float shift) {
      return static_cast<Uint8>(std::clamp(70.0f + 60.0f * std::sin(phase + shift), 0.0f, 255.0f));
    };
    // The extra pixel of width overlaps the next band and hides seams from fractional positions.
    Fill(r, sx + sw * static_cast<float>(i) / bands, sy, sw / bands + 1, sh, c(0), c(2.1f), c(4.2f));
  }

  // The countdown bar under it, filling up to the reward.
  const float done = std::min(elapsed() / kLength, 1.0f);
  Fill(r, sx, sy + sh + 40 * k, sw, 24 * k, 40, 44, 66);
  // `done` stops at 1, so the fill stays within its track after the end.
  Fill(r, sx, sy + sh + 40 * k, sw * done, 24 * k, 115, 242, 107);

  auto text = [&](const std::string& s, float px, float cx, float cy, Uint8 red, Uint8 green, Uint8 blue) {
    int w = 0, h = 0;
    SDL_Texture* t = text_->Get(s, px * k, w, h);
    if (!t) return;
    // The tint stays on an SDL texture, so it is set before each copy; the close sign is drawn in
    // two different colours over time.
    SDL_SetTextureColorMod(t, red, green, blue);
    SDL_FRect dst{cx - static_cast<float>(w) / 2, cy - static_cast<float>(h) / 2, static_cast<float>(w),
                  static_cast<float>(h)};
    SDL_RenderCopyF(r, t, nullptr, &dst);
  };
  text("Rewarded video", 60, vx + vw / 2, sy - 110 * k, 220, 225, 245);
  // Rounded up, so 2.3 seconds left reads 3 and the countdown does not show 0 while time remains.
  const int left = static_cast<int>(std::ceil(kLength - elapsed()));
  if (elapsed() < kLength)
    text("Reward in " + std::to_string(left) + " s", 64, vx + vw / 2, sy + sh + 140 * k, 200, 205, 230);
  else
    text("Reward earned - close the video", 56, vx + vw / 2, sy + sh + 140 * k, 115, 242, 107);

  // The close control in the top-right corner: dim while the video runs, bright once it is over.
  const SDL_FRect c = CloseRect(vw, vh);
  // Flips the y-up rectangle to SDL's y-down: in a view 1920 high, a control at y 1800 with height
  // 80 starts 40 below the top.
  const float cx = vx + c.x, cy = vy + vh - c.y - c.h;
  const bool over = elapsed() >= kLength;
  Fill(r, cx, cy, c.w, c.h, over ? 115 : 60, over ? 242 : 64, over ? 107 : 90, 230);
  text("\u00d7", 110, cx + c.w / 2, cy + c.h / 2, over ? 16 : 230, over ? 40 : 232, over ? 18 : 245);
  text_->EndFrame();
}

}  // namespace gloop
