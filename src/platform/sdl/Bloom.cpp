#include "platform/sdl/Bloom.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/Art.h"

namespace gloop {

SdlBloom::SdlBloom(SDL_Renderer* renderer, bool software) : renderer_(renderer), software_(software) {
  // Room for a screenful of glowing parts and their spread, made once: a frame's glow then
  // grows no list unless it shows more than that.
  constexpr size_t kGlows = 256, kRuns = 256, kRows = 1024;
  glows_.reserve(kGlows);
  lays_.reserve(kGlows);
  lit_.reserve(kRuns);
  litRows_.reserve(kRows);
  reach_.reserve(kRows);
  copies_.reserve(kRows);
  if (software) {
    areas_.reserve(2 * kRuns);
  } else {
    vertices_.reserve(4 * kRows);
    indices_.reserve(6 * kRows);
  }
}

SdlBloom::~SdlBloom() {
  Wait();
  quit_ = true;
  ++handed_;
  handed_.notify_all();
  for (std::thread& t : workers_) t.join();
  for (SDL_Texture* t : {target_, lights_[0], lights_[1]})
    if (t) SDL_DestroyTexture(t);
}

void SdlBloom::Collect(const std::vector<DrawOp>& ops, const PictureLibrary& library) {
  Wait();
  glows_.clear();
  for (const DrawOp& op : ops) {
    if (op.kind != DrawOp::Kind::Picture) continue;
    const Color c = op.color;
    Color excess;
    if (!GlowExcess(c, excess)) continue;
    const PictureRecipe* recipe = nullptr;
    SDL_FRect dst;
    if (!PlacePicture(library, *op.name, SDL_FRect{op.x, op.y, op.w, op.h}, c, recipe, dst)) continue;
    const int flip = (op.flipX ? SDL_FLIP_HORIZONTAL : 0) | (op.flipY ? SDL_FLIP_VERTICAL : 0);
    glows_.push_back({op.name, dst, op.angle, static_cast<SDL_RendererFlip>(flip), excess});
  }
}

bool SdlBloom::Spread(SDL_Rect view, float intensity, PictureCache& pictures, const PictureLibrary& library,
                      SDL_Surface* pixels) {
  if (glows_.empty()) return false;
  const int bw = std::max(1, view.w / kGlowShrink), bh = std::max(1, view.h / kGlowShrink);
  if (!(pixels ? target_ : lights_[1]) || bw != w_ || bh != h_) {
    for (SDL_Texture** t : {&target_, &lights_[0], &lights_[1]})
      if (*t) {
        SDL_DestroyTexture(*t);
        *t = nullptr;
      }
    light_ = nullptr;
    // The glows are spread by whole texels, so the target they are drawn in is read texel for
    // texel; their light is enlarged smoothly.
    if (pixels) {
      target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, bw, bh);
      if (!target_) return false;
      SDL_SetTextureScaleMode(target_, SDL_ScaleModeNearest);
    } else {
      for (SDL_Texture*& t : lights_) {
        t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_BGR888, SDL_TEXTUREACCESS_STREAMING, bw, bh);
        if (!t) return false;
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
      }
      // This thread spreads the bands the bloom's threads have not taken.
      ReserveGlowRows(bw, bh);
    }
    w_ = bw;
    h_ = bh;
  }
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  if (pixels) {
    if (SDL_SetRenderTarget(renderer_, target_) != 0) return false;
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  } else {
    Wait();
    lays_.clear();
    rowLaid_.assign(static_cast<size_t>(bh), 0);
    // A size made meanwhile takes its place in the pictures before any is laid.
    if (jobRunning_ && job_.Step(kSmallRowsPixels)) {
      AddSmall(jobName_, jobW_, jobH_, job_.Take());
      jobRunning_ = false;
    }
  }
  // A view pixel in glow texels.
  constexpr float kSmall = 1.0f / static_cast<float>(kGlowShrink);
  const float spread = static_cast<float>(view.h) / 160.0f * kSmall;
  // Only the tiles the glows and their spread reach are added: elsewhere the bloom is black,
  // and adding black changes nothing.
  const int cols = (bw + kTile - 1) / kTile, rows = (bh + kTile - 1) / kTile;
  tiles_.assign(static_cast<size_t>(cols) * static_cast<size_t>(rows), 0);
  const float margin = 2 * spread + 2;
  auto mark = [&](float cx, float cy, float rx, float ry, uint8_t what) {
    const int c0 = std::clamp(static_cast<int>(std::floor((cx - rx) / kTile)), 0, cols);
    const int c1 = std::clamp(static_cast<int>(std::floor((cx + rx) / kTile)) + 1, 0, cols);
    const int r0 = std::clamp(static_cast<int>(std::floor((cy - ry) / kTile)), 0, rows);
    const int r1 = std::clamp(static_cast<int>(std::floor((cy + ry) / kTile)) + 1, 0, rows);
    for (int y = r0; y < r1; ++y)
      for (int x = c0; x < c1; ++x) tiles_[static_cast<size_t>(y) * static_cast<size_t>(cols) + x] |= what;
  };
  // The glowing parts, a little larger than themselves (alike on both sides), at a quarter of the
  // resolution.
  for (const Glow& g : glows_) {
    float cx = (g.dst.x + g.dst.w * 0.5f) * kSmall, cy = (g.dst.y + g.dst.h * 0.5f) * kSmall;
    const auto [w, h] = GlowSizeOf(g.dst.w * kSmall, g.dst.h * kSmall);
    SDL_FRect dst{cx - w * 0.5f, cy - h * 0.5f, w, h};
    // A turned part stays within the circle through its corners.
    const float rx = g.angle == 0 ? 0.5f * w : 0.5f * std::hypot(w, h), ry = g.angle == 0 ? 0.5f * h : rx;
    mark(cx, cy, rx + margin, ry + margin, kLitTile);
    Color c = g.color * std::max(0.0f, intensity);
    if (!pixels) {
      const PixelImage* small = Small(library, *g.picture, GlowTexels(w), GlowTexels(h));
      if (!small) continue;
      lays_.push_back({small,
                       {dst.x, dst.y, dst.w, dst.h, g.angle, (g.flip & SDL_FLIP_HORIZONTAL) != 0,
                        (g.flip & SDL_FLIP_VERTICAL) != 0, To8(c.r), To8(c.g), To8(c.b), To8(g.color.a)}});
      // What laying it costs each row: its texels, sampled ones (a turned part, a stand-in) several
      // times a copied one's.
      const bool copied = g.angle == 0 && small->width == GlowTexels(w) && small->height == GlowTexels(h);
      const int cost = static_cast<int>(2 * rx + 1) * (copied ? 1 : kSampledCost);
      for (int y = std::max(0, static_cast<int>(cy - ry)); y < std::min(bh, static_cast<int>(cy + ry) + 1); ++y)
        rowLaid_[static_cast<size_t>(y)] += cost;
      continue;
    }
    auto t = pictures.Get(library, *g.picture, w, h, true);
    if (!t.tinted) continue;
    SDL_SetTextureColorMod(t.tinted, To8(c.r), To8(c.g), To8(c.b));
    SDL_SetTextureAlphaMod(t.tinted, To8(g.color.a));
    SDL_RenderCopyExF(renderer_, t.tinted, nullptr, &dst, g.angle, nullptr, g.flip);
  }
  MarkedRuns(tiles_, cols, rows, kLitTile, kTile, bw, bh, lit_);
  if (lit_.empty()) {  // every glow out of sight
    if (pixels) {
      SDL_SetRenderTarget(renderer_, previous);
      SDL_RenderSetViewport(renderer_, &view);
    }
    return false;
  }
  const std::array<GlowTap, 9> taps = GlowTapsFor(static_cast<float>(view.h));
  if (pixels) return SpreadOnCpu(view, previous, taps);
  taps_ = taps;
  // The bands of rows, each with about as much to lay, and then about as many texels to spread.
  rowTexels_.assign(static_cast<size_t>(bh), 0);
  for (const PixelRect& run : lit_)
    for (int y = run.y; y < run.y + run.h; ++y) rowTexels_[static_cast<size_t>(y)] += run.w;
  auto split = [bh](const std::vector<int>& perRow, std::array<std::pair<int, int>, kBands>& bands) {
    int64_t total = 0;
    for (int v : perRow) total += v;
    int64_t sum = 0;
    for (int b = 0, y = 0; b < kBands; ++b) {
      const int from = y;
      while (y < bh && (b == kBands - 1 || sum < total * (b + 1) / kBands)) sum += perRow[static_cast<size_t>(y++)];
      bands[static_cast<size_t>(b)] = {from, y};
    }
  };
  split(rowLaid_, layBands_);
  split(rowTexels_, bands_);
  in_.resize(static_cast<size_t>(bw) * static_cast<size_t>(bh));
  out_.resize(in_.size());
  litRows_.resize(static_cast<size_t>(bh));
  while (workers_.size() < kThreads) workers_.emplace_back([this] { Work(); });
  // The count the bands are taken by last: a thread that takes one finds the rest set.
  finished_ = 0;
  laid_ = 0;
  taken_ = 0;
  // An even count hands a spread over; an odd one (Rouse) only wakes the threads.
  handed_ += handed_ & 1 ? 1 : 2;
  handed_.notify_one();
  handedThisFrame_ = true;
  return true;
}

void SdlBloom::Rouse() {
  if (!handedLastFrame_ || handed_ & 1) return;
  ++handed_;
  handed_.notify_one();
}

namespace {

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// Until `count` is `want`: a short spin first, as the bloom's threads meet within microseconds
// of each other, and a thread put to sleep takes tens of them to wake.
void AwaitCount(std::atomic<int>& count, int want) {
  for (int i = 0; i < 4096 && count.load(std::memory_order_acquire) != want; ++i) Pause();
  for (int now = count; now != want; now = count) count.wait(now);
}

}  // namespace

void SdlBloom::Work() {
  uint32_t seen = 0;
  for (;;) {
    handed_.wait(seen);
    seen = handed_;
    // Each thread woken wakes the next: the drawing thread pays for waking one.
    handed_.notify_one();
    if (quit_) return;
    if (seen & 1) {
      // Woken as a frame begins: awake a little while for its spread, then asleep until it comes.
      for (int i = 0; i < kRousedSpins && handed_ == seen && !quit_; ++i) Pause();
      if (handed_ == seen) continue;
      seen = handed_;
      if (quit_) return;
    }
    RunBands();
  }
}

void SdlBloom::RunBands() {
  // One count of the bands taken: first each band to lay, then each to spread. A thread late
  // from a spread done meanwhile takes from the next spread's count, or finds none left.
  for (int task; (task = taken_.fetch_add(1)) < 2 * kBands;) {
    const int w = w_, h = h_;
    if (task < kBands) {
      const auto [from, to] = layBands_[static_cast<size_t>(task)];
      std::fill(in_.begin() + static_cast<ptrdiff_t>(from) * w, in_.begin() + static_cast<ptrdiff_t>(to) * w, 0u);
      for (const Lay& lay : lays_) LayGlow(*lay.small, lay.at, in_.data(), w, h, from, to, kLightChannels);
      if (++laid_ == kBands) laid_.notify_all();
      continue;
    }
    AwaitCount(laid_, kBands);
    const auto [from, to] = bands_[static_cast<size_t>(task - kBands)];
    SpreadGlowRows(in_.data(), w, h, taps_, lit_, from, to, out_.data(), litRows_.data());
    if (++finished_ == kBands) finished_.notify_all();
  }
}

void SdlBloom::Wait() {
  if (finished_ == kBands) return;
  // The bands no thread has taken yet (the threads may wake late on a busy machine) are laid
  // and spread here.
  RunBands();
  AwaitCount(finished_, kBands);
}

std::pair<int, int> SdlBloom::SmallRaster(int w, int h) {
  // A part only a few texels across (a spark, a shard) made that small keeps too little of its
  // thin shape: it is made as large as the view shows it and sampled small, as a renderer
  // samples its picture.
  if (std::max(w, h) < kFewTexels) return {w * kGlowShrink, h * kGlowShrink};
  return {w, h};
}

const PixelImage* SdlBloom::Small(const PictureLibrary& library, const std::string& name, int w, int h) {
  auto it = smalls_.find(std::make_tuple(std::string_view(name), w, h));
  if (it == smalls_.end() && !exact_) {
    // A part that grows or squashes wants a new size in many frames: it is laid from a few
    // sizes a step apart, and while the step it wants is made, a few rows a frame, the nearest
    // size made stands in.
    const int sw = GlowStepSize(static_cast<float>(w)), sh = GlowStepSize(static_cast<float>(h));
    it = smalls_.find(std::make_tuple(std::string_view(name), sw, sh));
    if (it == smalls_.end()) {
      it = NearestSize(smalls_, name, w, h);
      const PictureRecipe* recipe = it == smalls_.end() || jobRunning_ ? nullptr : library.Find(name);
      if (recipe) {
        if (jobRecipe_.tinted.capacity() == 0) {
          // Room for the largest recipe there is, so that copying one allocates nothing.
          library.ReserveRoomForAny(jobRecipe_);
          jobName_.reserve(64);
        }
        CopyRecipe(*recipe, jobRecipe_);
        jobName_.assign(name);
        jobW_ = sw;
        jobH_ = sh;
        const auto [rw, rh] = SmallRaster(sw, sh);
        job_.Restart(jobRecipe_, rw, rh, ShapeRasterizer::Layer::Tinted,
                     spares_.Take(static_cast<size_t>(rw) * static_cast<size_t>(rh) * 4));
        jobRunning_ = true;
        ++made_;
      }
    }
  }
  if (it == smalls_.end()) {
    // Its first size, or any in a frame that is kept, made at once.
    const PictureRecipe* recipe = library.Find(name);
    if (!recipe) return nullptr;
    PixelImage image;
    const auto [rw, rh] = SmallRaster(w, h);
    image.rgba = spares_.Take(static_cast<size_t>(rw) * static_cast<size_t>(rh) * 4);
    ShapeRasterizer::Rasterize(*recipe, rw, rh, ShapeRasterizer::Layer::Tinted, image);
    AddSmall(name, w, h, std::move(image));
    ++made_;
    it = smalls_.find(std::make_tuple(std::string_view(name), w, h));
  }
  it->second.lastUsed = frame_;
  return &it->second.image;
}

bool SdlBloom::Upload() {
  // The rectangles the enlargement reads, each grown by the texel its edge mixes in, taken in
  // bands of rows that meet: a few copies into the texture.
  SDL_Rect band{};
  auto send = [&]() {
    if (SDL_RectEmpty(&band)) return true;
    // The spread's texels as they are: the texture takes a texel's top byte for no alpha.
    const uint32_t* from = &out_[static_cast<size_t>(band.y) * static_cast<size_t>(w_) + static_cast<size_t>(band.x)];
    return SDL_UpdateTexture(light_, &band, from, w_ * 4) == 0;
  };
  for (const PixelRect& r : reach_) {
    const int x0 = std::max(0, r.x - 1), y0 = std::max(0, r.y - 1);
    const SDL_Rect grown{x0, y0, std::min(w_, r.x + r.w + 1) - x0, std::min(h_, r.y + r.h + 1) - y0};
    if (!SDL_RectEmpty(&band) && grown.y <= band.y + band.h) {
      SDL_UnionRect(&band, &grown, &band);
      continue;
    }
    if (!send()) return false;
    band = grown;
  }
  return send();
}

void SdlBloom::AddSmall(std::string_view name, int w, int h, PixelImage image) {
  auto it = smalls_.find(std::make_tuple(name, w, h));
  if (it != smalls_.end()) {
    spares_.GiveBack(it->second.image.rgba);
    it->second = {std::move(image), frame_};
    return;
  }
  smalls_.emplace(std::piecewise_construct, std::forward_as_tuple(name, w, h),
                  std::forward_as_tuple(SmallPicture{std::move(image), frame_}));
}

void SdlBloom::EndFrame() {
  Wait();
  handedLastFrame_ = handedThisFrame_;
  handedThisFrame_ = false;
  EndCacheFrame(frame_, smalls_, [this](SmallPicture& s) { spares_.GiveBack(s.image.rgba); });
}

void SdlBloom::Add(SDL_Rect view, SDL_Surface* pixels) {
  if (pixels) {
    AddOnCpu(view, pixels);
    return;
  }
  Wait();
  LitTexelRects(litRows_, w_, reach_);
  // A GPU draws the light's rectangles in one draw, as triangles: a row or two of texels each
  // (a round glow's rows each reach a little further) cost it twice their area, so runs of them
  // are drawn as their bounds (the texels those add are dark, and adding black changes nothing).
  if (!software_) GatherRects(reach_, kRectTexels);
  light_ = light_ == lights_[0] ? lights_[1] : lights_[0];
  if (!Upload() || reach_.empty()) return;
  // Over the scene, where it is not black.
  SDL_SetTextureBlendMode(light_, SDL_BLENDMODE_ADD);
  const float kx = static_cast<float>(view.w) / static_cast<float>(w_),
              ky = static_cast<float>(view.h) / static_cast<float>(h_);
  copies_.clear();
  auto enlarge = [&](const PixelRect& r) {
    copies_.push_back({r,
                       {static_cast<float>(r.x) * kx, static_cast<float>(r.y) * ky, static_cast<float>(r.w) * kx,
                        static_cast<float>(r.h) * ky},
                       255});
  };
  if (software_) {
    // SDL's software renderer stretches a copy from its own texels alone, which would seam the
    // glow where two rectangles meet: their bounds in one copy.
    SDL_Rect bounds{reach_.front().x, reach_.front().y, reach_.front().w, reach_.front().h};
    for (const PixelRect& run : reach_) {
      const SDL_Rect r{run.x, run.y, run.w, run.h};
      SDL_UnionRect(&bounds, &r, &bounds);
    }
    enlarge({bounds.x, bounds.y, bounds.w, bounds.h});
  } else {
    for (const PixelRect& r : reach_) enlarge(r);
  }
  DrawCopies(light_);
}

void SdlBloom::DrawCopies(SDL_Texture* texture) {
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  if (software_) {
    // SDL's software renderer stretches a copy smoothly but not a geometry draw.
    for (const Copy& c : copies_) {
      const SDL_Rect from{c.from.x, c.from.y, c.from.w, c.from.h};
      SDL_SetTextureAlphaMod(texture, c.alpha);
      SDL_RenderCopyF(renderer_, texture, &from, &c.to);
    }
    return;
  }
  // On a GPU, one draw: each copy's alpha in its corners', texture corners as SDL's own copy
  // works them out.
  SDL_SetTextureAlphaMod(texture, 255);
  vertices_.clear();
  indices_.clear();
  const float w = static_cast<float>(w_), h = static_cast<float>(h_);
  for (const Copy& c : copies_) {
    const float u0 = static_cast<float>(c.from.x) / w, u1 = static_cast<float>(c.from.x + c.from.w) / w;
    const float v0 = static_cast<float>(c.from.y) / h, v1 = static_cast<float>(c.from.y + c.from.h) / h;
    const SDL_Color color{255, 255, 255, c.alpha};
    const SDL_FRect& to = c.to;
    const int first = static_cast<int>(vertices_.size());
    vertices_.push_back({{to.x, to.y}, color, {u0, v0}});
    vertices_.push_back({{to.x + to.w, to.y}, color, {u1, v0}});
    vertices_.push_back({{to.x, to.y + to.h}, color, {u0, v1}});
    vertices_.push_back({{to.x + to.w, to.y + to.h}, color, {u1, v1}});
    for (int i : {0, 1, 2, 1, 3, 2}) indices_.push_back(first + i);
  }
  SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
}

bool SdlBloom::SpreadOnCpu(SDL_Rect view, SDL_Texture* previous, std::span<const GlowTap> taps) {
  // The glows drawn small are read back (a copy in memory on this renderer) and spread here;
  // AddOnCpu brings them up to the view's size and adds them straight into the frame's pixels,
  // only where light reaches: SDL would blend the spread nine times and stretch it smoothly
  // through a scratch surface of its own.
  const int bw = w_, bh = h_;
  in_.resize(static_cast<size_t>(bw) * static_cast<size_t>(bh));
  const bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, in_.data(), bw * 4) == 0;
  SDL_SetRenderTarget(renderer_, previous);
  SDL_RenderSetViewport(renderer_, &view);
  if (!read) return false;
  SpreadGlow(in_.data(), bw, bh, taps, lit_, out_, litRows_);
  return true;
}

void SdlBloom::AddOnCpu(SDL_Rect view, SDL_Surface* pixels) {
  const int bw = w_, bh = h_;
  const float kx = static_cast<float>(view.w) / static_cast<float>(bw),
              ky = static_cast<float>(view.h) / static_cast<float>(bh);
  LitRects(litRows_, bw, kx, ky, view.w, view.h, areas_);
  // What is queued lands in the pixels first.
  SDL_RenderFlush(renderer_);
  SDL_Surface* s = pixels;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
  const GlowChannels channels{s->format->Rshift, s->format->Gshift, s->format->Bshift};
  const int pitch = s->pitch / 4;
  uint32_t* origin = static_cast<uint32_t*>(s->pixels) + static_cast<ptrdiff_t>(view.y) * pitch + view.x;
  for (const PixelRect& to : areas_) {
    // The view lies within the pixels; a rectangle past them (a view larger than the output) is cut.
    const PixelRect cut{to.x, to.y, std::min(to.w, s->w - view.x - to.x), std::min(to.h, s->h - view.y - to.y)};
    if (!cut.empty()) AddGlow(out_, bw, bh, kx, ky, cut, origin, pitch, channels);
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}

}  // namespace gloop
