#include "platform/sdl/SceneDrawer.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "platform/DrawList.h"
#include "platform/GlowSpread.h"
#include "platform/World.h"

namespace gloop {

namespace {

void SetDrawColor(SDL_Renderer* r, Color c) { SDL_SetRenderDrawColor(r, To8(c.r), To8(c.g), To8(c.b), To8(c.a)); }

// SDL's software renderer pays per pixel for a colour change, for each layer and for each
// blend; a GPU pays only for each layer drawn.
bool IsSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

}  // namespace

SceneDrawer::SceneDrawer(SDL_Renderer* renderer, const std::string& fontPath)
    : renderer_(renderer),
      software_(IsSoftware(renderer)),
      pictures_(renderer),
      text_(renderer, fontPath),
      bloom_(renderer, software_) {
  pictures_.SetPrints(software_ ? PictureCache::PrintMode::All : PictureCache::PrintMode::Layered);
  // Room for a tall wall's repeated rows down the whole view: a copy never grows the list.
  pieces_.reserve(256);
}

SceneDrawer::~SceneDrawer() {
  if (veilStrip_) SDL_DestroyTexture(veilStrip_);
}

bool SceneDrawer::DrawPrint(const std::string& name, const SDL_FRect& dst, SDL_RendererFlip flip, Color c) {
  const PrintLook look{To8(c.r), To8(c.g), To8(c.b), (flip & SDL_FLIP_HORIZONTAL) != 0,
                       (flip & SDL_FLIP_VERTICAL) != 0};
  const auto print = pictures_.GetPrint(*library_, name, dst.w, dst.h, look);
  if (!print.texture) return false;
  const Uint8 alpha = To8(c.a);
  LayOutPrint(print.shape, alpha == 255, dst.x, dst.y, dst.w, dst.h, viewW_, viewH_, pieces_);
  SDL_SetTextureColorMod(print.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(print.texture, alpha);
  for (const PrintPiece& p : pieces_) {
    const SDL_Rect src{p.src.x, p.src.y, p.src.w, p.src.h}, to{p.dst.x, p.dst.y, p.dst.w, p.dst.h};
    SDL_SetTextureBlendMode(print.texture, p.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, print.texture, &src, &to);
  }
  return true;
}

void SceneDrawer::FillVeil(const SDL_FRect& part, SDL_Color color) {
  // A translucent fill over much of the view, as copies of one opaque strip of its colour:
  // SDL blends a strip without an alpha channel at one alpha several times faster than it
  // fills a rectangle blended.
  const int w = static_cast<int>(std::ceil(viewW_));
  const Uint32 rgb = Uint32{color.r} << 16 | Uint32{color.g} << 8 | color.b;
  if (!veilStrip_ || veilW_ != w || veilRgb_ != rgb) {
    if (veilStrip_) SDL_DestroyTexture(veilStrip_);
    veilStrip_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, w, kVeilStripRows);
    if (!veilStrip_) return;
    ++veilsMade_;
    veilW_ = w;
    veilRgb_ = rgb;
    veilPixels_.assign(static_cast<size_t>(w) * kVeilStripRows, rgb);
    SDL_UpdateTexture(veilStrip_, nullptr, veilPixels_.data(), w * 4);
    SDL_SetTextureBlendMode(veilStrip_, SDL_BLENDMODE_BLEND);
  }
  SDL_SetTextureAlphaMod(veilStrip_, color.a);
  const int x0 = static_cast<int>(std::lround(part.x)), x1 = static_cast<int>(std::lround(part.x + part.w));
  const int y0 = static_cast<int>(std::lround(part.y)), y1 = static_cast<int>(std::lround(part.y + part.h));
  for (int y = y0; y < y1; y += kVeilStripRows) {
    const SDL_Rect src{0, 0, std::min(x1 - x0, w), std::min(kVeilStripRows, y1 - y)};
    const SDL_Rect to{x0, y, src.w, src.h};
    SDL_RenderCopy(renderer_, veilStrip_, &src, &to);
  }
}

void SceneDrawer::DrawPicture(const std::string& name, const SDL_FRect& rect, double angle, SDL_RendererFlip flip,
                              Color c) {
  const PictureRecipe* recipe = nullptr;
  SDL_FRect dst;
  if (!PlacePicture(*library_, name, rect, c, recipe, dst)) return;
  // On a GPU a picture of two layers is one print of its colour: one copy, not two.
  SDL_Texture* layer = nullptr;
  SDL_Texture* gloss = nullptr;
  Color tint = c;
  if (!software_ && !recipe->overlay.empty()) {
    const auto print = pictures_.GetPrint(*library_, name, dst.w, dst.h, {To8(c.r), To8(c.g), To8(c.b)});
    if (print.texture) {
      layer = print.texture;
      tint = {1, 1, 1, c.a};
    }
  }
  if (!layer && !DrawLayers(name, dst, angle, flip, c, layer, gloss)) return;
  if (!layer) return;
  // An upright picture reaching past the view is copied only where it shows (the side borders
  // are tall and mostly off screen): the whole texels that cover the view, to where the whole
  // picture would put them, so what shows is what the whole copy shows.
  const SDL_Rect* src = nullptr;
  SDL_Rect part;
  SDL_FRect shown = dst;
  if (angle == 0 && (dst.x < 0 || dst.y < 0 || dst.x + dst.w > viewW_ || dst.y + dst.h > viewH_)) {
    const float x0 = std::max(dst.x, 0.0f), y0 = std::max(dst.y, 0.0f);
    const float x1 = std::min(dst.x + dst.w, viewW_), y1 = std::min(dst.y + dst.h, viewH_);
    if (x1 <= x0 || y1 <= y0) return;
    int tw = 0, th = 0;
    SDL_QueryTexture(layer, nullptr, nullptr, &tw, &th);
    const float kx = static_cast<float>(tw) / dst.w, ky = static_cast<float>(th) / dst.h;
    // Texel columns and rows from the picture's own left and top, as drawn (flips mirror them).
    float from = (x0 - dst.x) * kx, to = (x1 - dst.x) * kx;
    if (flip & SDL_FLIP_HORIZONTAL)
      std::tie(from, to) = std::pair(static_cast<float>(tw) - to, static_cast<float>(tw) - from);
    part.x = std::max(0, static_cast<int>(std::floor(from)));
    part.w = std::min(tw, static_cast<int>(std::ceil(to))) - part.x;
    from = (y0 - dst.y) * ky;
    to = (y1 - dst.y) * ky;
    if (flip & SDL_FLIP_VERTICAL)
      std::tie(from, to) = std::pair(static_cast<float>(th) - to, static_cast<float>(th) - from);
    part.y = std::max(0, static_cast<int>(std::floor(from)));
    part.h = std::min(th, static_cast<int>(std::ceil(to))) - part.y;
    if (part.w <= 0 || part.h <= 0) return;
    const int left = flip & SDL_FLIP_HORIZONTAL ? tw - part.x - part.w : part.x;
    const int top = flip & SDL_FLIP_VERTICAL ? th - part.y - part.h : part.y;
    shown = {dst.x + static_cast<float>(left) / kx, dst.y + static_cast<float>(top) / ky,
             static_cast<float>(part.w) / kx, static_cast<float>(part.h) / ky};
    src = &part;
  }
  SDL_SetTextureColorMod(layer, To8(tint.r), To8(tint.g), To8(tint.b));
  SDL_SetTextureAlphaMod(layer, To8(tint.a));
  SDL_RenderCopyExF(renderer_, layer, src, &shown, angle, nullptr, flip);
  if (gloss) {
    SDL_SetTextureColorMod(gloss, 255, 255, 255);
    SDL_SetTextureAlphaMod(gloss, To8(c.a));
    SDL_RenderCopyExF(renderer_, gloss, src, &shown, angle, nullptr, flip);
  }
}

bool SceneDrawer::DrawLayers(const std::string& name, const SDL_FRect& dst, double angle, SDL_RendererFlip flip,
                             Color c, SDL_Texture*& layer, SDL_Texture*& gloss) {
  auto t = pictures_.Get(*library_, name, dst.w, dst.h);
  if (!t.tinted) return false;
  if (t.flat && angle == 0) {
    // A veil or a plain panel: a filled rectangle costs a fraction of a stretched copy.
    const float x0 = std::max(dst.x, 0.0f), y0 = std::max(dst.y, 0.0f);
    const SDL_FRect part{x0, y0, std::min(dst.x + dst.w, viewW_) - x0, std::min(dst.y + dst.h, viewH_) - y0};
    if (part.w <= 0 || part.h <= 0) return true;
    auto mod = [](Uint8 v, float k) { return static_cast<Uint8>(v * To8(k) / 255); };
    const SDL_Color f = t.flatColor;
    const SDL_Color fill{mod(f.r, c.r), mod(f.g, c.g), mod(f.b, c.b), mod(f.a, c.a)};
    if (software_ && fill.a < 255 && part.w * part.h >= kVeilArea * viewW_ * viewH_) {
      FillVeil(part, fill);
    } else {
      SDL_SetRenderDrawColor(renderer_, fill.r, fill.g, fill.b, fill.a);
      SDL_RenderFillRectF(renderer_, &part);
    }
    return true;
  }
  if (software_ && angle == 0 && DrawPrint(name, dst, flip, c)) return true;
  layer = t.tinted;
  gloss = t.overlay;
  return true;
}

void SceneDrawer::DrawText(const std::string& text, float pixels, float x, float y, TextAlign align, Color c) {
  if (c.a <= 0 || text.empty()) {
    // A label faded out (the logo's, as it starts) sets no text. A warm-up opens the fonts of
    // such a label, and of one still blank (the combo's number), for the text it will show.
    if (preparing_) text_.OpenFonts(pixels);
    return;
  }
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

void SceneDrawer::ClearView(Color background, SDL_Rect view) {
  // A view that fills the output is cleared to its background at once: one pass over the
  // pixels, not the bands' colour and then the view's.
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  const bool banded = view.x != 0 || view.y != 0 || view.w != ow || view.h != oh;
  SDL_RenderSetViewport(renderer_, nullptr);
  SetDrawColor(renderer_, banded ? kBorderColor : background);
  SDL_RenderClear(renderer_);
  SDL_RenderSetViewport(renderer_, &view);
  if (banded) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SetDrawColor(renderer_, background);
    SDL_Rect full{0, 0, view.w, view.h};
    SDL_RenderFillRect(renderer_, &full);
  }
}

void SceneDrawer::DrawBackground(const World& world, SDL_Rect view) {
  ClearView(frames_.Build(world, static_cast<float>(view.w), static_cast<float>(view.h)).background, view);
  SDL_RenderSetViewport(renderer_, nullptr);
}

void SceneDrawer::Prepare(World& world, SDL_Rect view) {
  pictures_.SetPinning(true);
  text_.SetPinning(true);
  preparing_ = true;
  Draw(world, view);
  preparing_ = false;
  pictures_.SetPinning(false);
  text_.SetPinning(false);
}

void SceneDrawer::Draw(World& world, SDL_Rect view, bool exact) {
  library_ = &world.scenes().pictures();
  bloom_.Rouse();
  pictures_.Adopt();
  pictures_.SetExact(exact);
  bloom_.SetExact(exact);
  const float vw = static_cast<float>(view.w), vh = static_cast<float>(view.h);
  const DrawFrame& frame = frames_.Build(world, vw, vh);
  viewW_ = vw;
  viewH_ = vh;
  // The world's glow is drawn small and spread before the frame itself is begun: a GPU that
  // draws in tiles (a phone's) then keeps the frame's tiles in its own memory until they are
  // done, instead of writing them out and reading them back around the bloom's targets.
  const bool worldBloom = frame.worldVisible && frame.bloom;
  bool worldGlows = false;
  if (worldBloom) {
    bloom_.Collect(frame.world, *library_);
    worldGlows = bloom_.Spread(view, frame.bloomIntensity, pictures_, *library_, pixels_);
  }
  ClearView(frame.background, view);

  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // The world, each part with its own glow; the interface itself does not glow.
  if (frame.worldVisible) DrawOps(frame.world);
  if (worldGlows) bloom_.Add(view, pixels_);
  // The glow of the parts over the interface is spread while the interface and those parts are
  // drawn, and added over them.
  const bool over = frame.worldVisible && !frame.over.empty();
  bool overGlows = false;
  if (over && worldBloom) {
    bloom_.Collect(frame.over, *library_);
    overGlows = bloom_.Spread(view, frame.bloomIntensity, pictures_, *library_, pixels_);
  }
  DrawOps(frame.interface);
  if (over) DrawOps(frame.over);
  if (overGlows) bloom_.Add(view, pixels_);
  pictures_.EndFrame();
  text_.EndFrame();
  bloom_.EndFrame();
  SDL_RenderSetViewport(renderer_, nullptr);
}

}  // namespace gloop
