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

Uint8 To8(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255)); }

void SetDrawColor(SDL_Renderer* r, Color c) { SDL_SetRenderDrawColor(r, To8(c.r), To8(c.g), To8(c.b), To8(c.a)); }

}  // namespace

SceneDrawer::SceneDrawer(SDL_Renderer* renderer, const std::string& fontPath)
    : renderer_(renderer), pictures_(renderer), text_(renderer, fontPath) {
  // SDL's software renderer pays per pixel for a colour change, for each layer and for each
  // blend; a GPU pays only for each layer drawn.
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  pictures_.SetPrints(software_ ? PictureCache::PrintMode::All : PictureCache::PrintMode::Layered);
}

SceneDrawer::~SceneDrawer() {
  for (SDL_Texture* t : {bloomTarget_, bloomSpread_, veilStrip_})
    if (t) SDL_DestroyTexture(t);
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
  if (!Placed(name, rect, c, recipe, dst)) return;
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

bool SceneDrawer::Placed(const std::string& name, const SDL_FRect& rect, Color c, const PictureRecipe*& recipe,
                         SDL_FRect& dst) const {
  if (rect.w < 0.25f || rect.h < 0.25f || c.a <= 0) return false;
  recipe = library_->Find(name);
  if (!recipe) return false;
  // A picture with a halo reaches past its rectangle, around the same centre.
  const float reach = std::max(1.0f, recipe->reach);
  dst = {rect.x - rect.w * (reach - 1) * 0.5f, rect.y - rect.h * (reach - 1) * 0.5f, rect.w * reach, rect.h * reach};
  return true;
}

void SceneDrawer::CollectGlows(const std::vector<DrawOp>& ops) {
  glows_.clear();
  for (const DrawOp& op : ops) {
    if (op.kind != DrawOp::Kind::Picture) continue;
    const Color c = op.color;
    const Color excess{std::max(0.0f, c.r - 1), std::max(0.0f, c.g - 1), std::max(0.0f, c.b - 1), Clamp01(c.a)};
    if (excess.r + excess.g + excess.b < 0.01f) continue;
    const PictureRecipe* recipe = nullptr;
    SDL_FRect dst;
    if (!Placed(*op.name, SDL_FRect{op.x, op.y, op.w, op.h}, c, recipe, dst)) continue;
    const int flip = (op.flipX ? SDL_FLIP_HORIZONTAL : 0) | (op.flipY ? SDL_FLIP_VERTICAL : 0);
    glows_.push_back({op.name, dst, op.angle, static_cast<SDL_RendererFlip>(flip), excess});
  }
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

bool SceneDrawer::SpreadBloom(SDL_Rect view, float intensity) {
  if (glows_.empty()) return false;
  const int bw = std::max(1, view.w / 4), bh = std::max(1, view.h / 4);
  if (!bloomTarget_ || !bloomSpread_ || bw != bloomW_ || bh != bloomH_) {
    for (SDL_Texture** t : {&bloomTarget_, &bloomSpread_}) {
      if (*t) SDL_DestroyTexture(*t);
      *t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, bw, bh);
      // The glows are spread by whole texels, so their target is read texel for texel; the
      // spread is enlarged smoothly.
      if (*t) SDL_SetTextureScaleMode(*t, t == &bloomTarget_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    }
    bloomW_ = bw;
    bloomH_ = bh;
    if (!bloomTarget_ || !bloomSpread_) return false;
  }
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  if (SDL_SetRenderTarget(renderer_, bloomTarget_) != 0) return false;
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const float spread = static_cast<float>(view.h) / 160.0f * 0.25f;
  // Only the tiles the glows and their spread reach are added: elsewhere the bloom is black,
  // and adding black changes nothing. Only the tiles the glows are drawn in are spread.
  const int cols = (bw + kBloomTile - 1) / kBloomTile, rows = (bh + kBloomTile - 1) / kBloomTile;
  bloomTiles_.assign(static_cast<size_t>(cols) * static_cast<size_t>(rows), 0);
  const float margin = 2 * spread + 2;
  auto mark = [&](float cx, float cy, float rx, float ry, uint8_t what) {
    const int c0 = std::clamp(static_cast<int>(std::floor((cx - rx) / kBloomTile)), 0, cols);
    const int c1 = std::clamp(static_cast<int>(std::floor((cx + rx) / kBloomTile)) + 1, 0, cols);
    const int r0 = std::clamp(static_cast<int>(std::floor((cy - ry) / kBloomTile)), 0, rows);
    const int r1 = std::clamp(static_cast<int>(std::floor((cy + ry) / kBloomTile)) + 1, 0, rows);
    for (int y = r0; y < r1; ++y)
      for (int x = c0; x < c1; ++x) bloomTiles_[static_cast<size_t>(y) * static_cast<size_t>(cols) + x] |= what;
  };
  // The glowing parts, a little larger than themselves (alike on both sides), at a quarter of the
  // resolution.
  for (const Glow& g : glows_) {
    float cx = (g.dst.x + g.dst.w * 0.5f) * 0.25f, cy = (g.dst.y + g.dst.h * 0.5f) * 0.25f;
    const auto [w, h] = GlowSizeOf(g.dst.w * 0.25f, g.dst.h * 0.25f);
    SDL_FRect dst{cx - w * 0.5f, cy - h * 0.5f, w, h};
    // A turned part stays within the circle through its corners.
    const float rx = g.angle == 0 ? 0.5f * w : 0.5f * std::hypot(w, h), ry = g.angle == 0 ? 0.5f * h : rx;
    mark(cx, cy, rx + 1, ry + 1, kDrawnTile);
    mark(cx, cy, rx + margin, ry + margin, kLitTile);
    Color c = g.color * std::max(0.0f, intensity);
    auto t = pictures_.Get(*library_, *g.picture, w, h, true);
    if (!t.tinted) continue;
    SDL_SetTextureColorMod(t.tinted, To8(c.r), To8(c.g), To8(c.b));
    SDL_SetTextureAlphaMod(t.tinted, To8(g.color.a));
    SDL_RenderCopyExF(renderer_, t.tinted, nullptr, &dst, g.angle, nullptr, g.flip);
  }
  MarkedRuns(bloomTiles_, cols, rows, kLitTile, kBloomTile, bw, bh, bloomLit_);
  MarkedRuns(bloomTiles_, cols, rows, kDrawnTile, kBloomTile, bw, bh, bloomDrawn_);
  if (bloomLit_.empty()) {  // every glow out of sight
    SDL_SetRenderTarget(renderer_, previous);
    SDL_RenderSetViewport(renderer_, &view);
    return false;
  }
  const std::array<GlowTap, 9> taps = GlowTapsFor(static_cast<float>(view.h));
  if (pixels_) return SpreadOnCpu(view, previous, taps);
  // Spread it at the same low resolution: the soft copy added to itself at a few offsets.
  SDL_SetRenderTarget(renderer_, bloomSpread_);
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_SetTextureBlendMode(bloomTarget_, SDL_BLENDMODE_ADD);
  // Outside the runs the glows are black: each shifted copy is of the runs alone.
  bloomCopies_.clear();
  for (const GlowTap& t : taps)
    for (const PixelRect& run : bloomDrawn_)
      bloomCopies_.push_back({run,
                              {static_cast<float>(run.x + t.dx), static_cast<float>(run.y + t.dy),
                               static_cast<float>(run.w), static_cast<float>(run.h)},
                              static_cast<Uint8>(t.weight)});
  DrawCopies(bloomTarget_);
  SDL_SetRenderTarget(renderer_, previous);
  SDL_RenderSetViewport(renderer_, &view);
  return true;
}

void SceneDrawer::AddBloom(SDL_Rect view) {
  if (pixels_) {
    AddOnCpu(view);
    return;
  }
  // Over the scene, where it is not black.
  SDL_SetTextureBlendMode(bloomSpread_, SDL_BLENDMODE_ADD);
  const float kx = static_cast<float>(view.w) / static_cast<float>(bloomW_),
              ky = static_cast<float>(view.h) / static_cast<float>(bloomH_);
  bloomCopies_.clear();
  auto enlarge = [&](const PixelRect& r) {
    bloomCopies_.push_back({r,
                            {static_cast<float>(r.x) * kx, static_cast<float>(r.y) * ky, static_cast<float>(r.w) * kx,
                             static_cast<float>(r.h) * ky},
                            255});
  };
  if (software_) {
    // SDL's software renderer stretches a copy from its own texels alone, which would seam the
    // glow where two runs meet: the runs' bounds in one copy.
    SDL_Rect bounds{bloomLit_.front().x, bloomLit_.front().y, bloomLit_.front().w, bloomLit_.front().h};
    for (const PixelRect& run : bloomLit_) {
      const SDL_Rect r{run.x, run.y, run.w, run.h};
      SDL_UnionRect(&bounds, &r, &bounds);
    }
    enlarge({bounds.x, bounds.y, bounds.w, bounds.h});
  } else {
    for (const PixelRect& run : bloomLit_) enlarge(run);
  }
  DrawCopies(bloomSpread_);
}

void SceneDrawer::DrawCopies(SDL_Texture* texture) {
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  if (software_) {
    // SDL's software renderer stretches a copy smoothly but not a geometry draw.
    for (const BloomCopy& c : bloomCopies_) {
      const SDL_Rect from{c.from.x, c.from.y, c.from.w, c.from.h};
      SDL_SetTextureAlphaMod(texture, c.alpha);
      SDL_RenderCopyF(renderer_, texture, &from, &c.to);
    }
    return;
  }
  // On a GPU, one draw: each copy's alpha in its corners', texture corners as SDL's own copy
  // works them out.
  SDL_SetTextureAlphaMod(texture, 255);
  bloomVertices_.clear();
  bloomIndices_.clear();
  const float w = static_cast<float>(bloomW_), h = static_cast<float>(bloomH_);
  for (const BloomCopy& c : bloomCopies_) {
    const float u0 = static_cast<float>(c.from.x) / w, u1 = static_cast<float>(c.from.x + c.from.w) / w;
    const float v0 = static_cast<float>(c.from.y) / h, v1 = static_cast<float>(c.from.y + c.from.h) / h;
    const SDL_Color color{255, 255, 255, c.alpha};
    const SDL_FRect& to = c.to;
    const int first = static_cast<int>(bloomVertices_.size());
    bloomVertices_.push_back({{to.x, to.y}, color, {u0, v0}});
    bloomVertices_.push_back({{to.x + to.w, to.y}, color, {u1, v0}});
    bloomVertices_.push_back({{to.x, to.y + to.h}, color, {u0, v1}});
    bloomVertices_.push_back({{to.x + to.w, to.y + to.h}, color, {u1, v1}});
    for (int i : {0, 1, 2, 1, 3, 2}) bloomIndices_.push_back(first + i);
  }
  SDL_RenderGeometry(renderer_, texture, bloomVertices_.data(), static_cast<int>(bloomVertices_.size()),
                     bloomIndices_.data(), static_cast<int>(bloomIndices_.size()));
}

bool SceneDrawer::SpreadOnCpu(SDL_Rect view, SDL_Texture* previous, std::span<const GlowTap> taps) {
  // The glows drawn small are read back (a copy in memory on this renderer) and spread here;
  // AddOnCpu brings them up to the view's size and adds them straight into the frame's pixels,
  // only where light reaches: SDL would blend the spread nine times and stretch it smoothly
  // through a scratch surface of its own.
  const int bw = bloomW_, bh = bloomH_;
  bloomIn_.resize(static_cast<size_t>(bw) * static_cast<size_t>(bh));
  const bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, bloomIn_.data(), bw * 4) == 0;
  SDL_SetRenderTarget(renderer_, previous);
  SDL_RenderSetViewport(renderer_, &view);
  if (!read) return false;
  SpreadGlow(bloomIn_.data(), bw, bh, taps, bloomLit_, bloomOut_, bloomLitRows_);
  return true;
}

void SceneDrawer::AddOnCpu(SDL_Rect view) {
  const int bw = bloomW_, bh = bloomH_;
  const float kx = static_cast<float>(view.w) / static_cast<float>(bw),
              ky = static_cast<float>(view.h) / static_cast<float>(bh);
  LitRects(bloomLitRows_, bw, kx, ky, view.w, view.h, bloomAreas_);
  // What is queued lands in the pixels first.
  SDL_RenderFlush(renderer_);
  SDL_Surface* s = pixels_;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
  const GlowChannels channels{s->format->Rshift, s->format->Gshift, s->format->Bshift};
  const int pitch = s->pitch / 4;
  uint32_t* origin = static_cast<uint32_t*>(s->pixels) + static_cast<ptrdiff_t>(view.y) * pitch + view.x;
  for (const PixelRect& to : bloomAreas_) {
    // The view lies within the pixels; a rectangle past them (a view larger than the output) is cut.
    const PixelRect cut{to.x, to.y, std::min(to.w, s->w - view.x - to.x), std::min(to.h, s->h - view.y - to.y)};
    if (!cut.empty()) AddGlow(bloomOut_, bw, bh, kx, ky, cut, origin, pitch, channels);
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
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
  pictures_.Adopt();
  pictures_.SetExact(exact);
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
    CollectGlows(frame.world);
    worldGlows = SpreadBloom(view, frame.bloomIntensity);
  }
  ClearView(frame.background, view);

  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // The world, each part with its own glow; the interface itself does not glow.
  if (frame.worldVisible) DrawOps(frame.world);
  if (worldGlows) AddBloom(view);
  DrawOps(frame.interface);
  if (frame.worldVisible && !frame.over.empty()) {
    DrawOps(frame.over);
    if (worldBloom) {
      CollectGlows(frame.over);
      if (SpreadBloom(view, frame.bloomIntensity)) AddBloom(view);
    }
  }
  pictures_.EndFrame();
  text_.EndFrame();
  SDL_RenderSetViewport(renderer_, nullptr);
}

}  // namespace gloop
