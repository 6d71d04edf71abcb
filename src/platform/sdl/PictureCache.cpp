#include "platform/sdl/PictureCache.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#endif

#include "platform/CacheAging.h"
#include "platform/DrawList.h"

namespace gloop {

PictureCache::~PictureCache() {
  if (worker_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    worker_.join();
  }
  for (auto& [key, e] : entries_) Destroy(e);
}

void PictureCache::Destroy(Entry& e) {
  if (e.t.tinted) SDL_DestroyTexture(e.t.tinted);
  if (e.t.overlay) SDL_DestroyTexture(e.t.overlay);
  for (PrintSlot& slot : e.prints)
    if (slot.print.texture) SDL_DestroyTexture(slot.print.texture);
}

namespace {

// The picture thread only sharpens what already stands in on screen, so it takes a core only
// when one is free: the GPU's driver may spread the frame over every core, and one of them
// shared with the rasteriser finishes the frame late. Linux (and Android) weighs an idle
// thread at a fraction of a normal one, so it still gets on under full load.
void YieldToTheFrame() {
#ifdef __linux__
  const sched_param param{};
  if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &param) == 0) return;
#endif
  SDL_SetThreadPriority(SDL_THREAD_PRIORITY_LOW);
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

PictureCache::Entry PictureCache::Make(PixelImage tinted, PixelImage* overlay) {
  Entry e;
  if (!overlay && IsFlat(tinted)) {
    e.t.flat = true;
    e.t.flatColor = {tinted.rgba[0], tinted.rgba[1], tinted.rgba[2], tinted.rgba[3]};
  }
  if (KeepsLayers(overlay != nullptr)) {
    // Printed when drawn: the layers' own textures are made only if a layered copy is asked for.
    e.printed = true;
    e.tinted = std::move(tinted);
    if (overlay) e.overlay = std::move(*overlay);
  } else {
    e.t.tinted = Upload(tinted);
    if (overlay) e.t.overlay = Upload(*overlay);
  }
  return e;
}

void PictureCache::Remake(Entry& e, const PictureRecipe& recipe, int w, int h) {
  if (!e.tinted.rgba.empty()) return;
  e.tinted = ShapeRasterizer::Rasterize(recipe, w, h, ShapeRasterizer::Layer::Tinted);
  if (!recipe.overlay.empty()) e.overlay = ShapeRasterizer::Rasterize(recipe, w, h, ShapeRasterizer::Layer::Overlay);
}

void PictureCache::LetGo(Entry& e) const {
  if (!LetsGoOfLayers()) return;
  e.tinted = {};
  e.overlay = {};
}

void PictureCache::UploadLayers(Entry& e, const PictureRecipe& recipe, int w, int h) {
  if (e.t.tinted || !e.printed) return;
  Remake(e, recipe, w, h);
  e.t.tinted = Upload(e.tinted);
  if (!e.overlay.rgba.empty()) e.t.overlay = Upload(e.overlay);
  LetGo(e);
}

PictureCache::Textures PictureCache::Get(const PictureLibrary& library, const std::string& name, float w, float h,
                                         bool anySize) {
  const Found f = Find(library, name, w, h, nullptr, anySize);
  if (!f.entry) return {};
  UploadLayers(*f.entry, *f.recipe, f.w, f.h);
  return f.entry->t;
}

PictureCache::Print PictureCache::GetPrint(const PictureLibrary& library, const std::string& name, float w, float h,
                                           PrintLook look) {
  const Found f = Find(library, name, w, h, &look);
  Entry* e = f.entry;
  if (!e || !e->printed) return {};
  const uint32_t key = look.Key();
  for (PrintSlot& slot : e->prints)
    if (slot.look == key) {
      slot.lastUsed = frame_;
      return slot.print;
    }
  PrintSlot* slot = FreeSlot(*e);
  if (!slot) return {};
  Remake(*e, *f.recipe, f.w, f.h);
  const PixelImage img = MakePrint(e->tinted, e->overlay.rgba.empty() ? nullptr : &e->overlay, look);
  *slot = {key, {Upload(img), ShapeFor(img)}, frame_};
  LetGo(*e);
  return slot->print;
}

PictureCache::PrintSlot* PictureCache::FreeSlot(Entry& e) {
  // A few looks a picture: a colour that changes every frame takes the layered copy instead.
  constexpr size_t kLooksKept = 4;
  if (e.prints.size() < kLooksKept) return &e.prints.emplace_back();
  PrintSlot* slot = &*std::min_element(e.prints.begin(), e.prints.end(),
                                       [](const PrintSlot& a, const PrintSlot& b) { return a.lastUsed < b.lastUsed; });
  if (slot->lastUsed == frame_) return nullptr;
  if (slot->print.texture) SDL_DestroyTexture(slot->print.texture);
  *slot = {};
  return slot;
}

PictureCache::Found PictureCache::Find(const PictureLibrary& library, const std::string& name, float w, float h,
                                       const PrintLook* look, bool anySize) {
  const PictureRecipe* recipe = library.Find(name);
  if (!recipe) return {};
  const auto [pw, ph] = RasterSizeFor(*recipe, w, h, mode_ == PrintMode::All ? 1 : 2);
  auto it = entries_.find(KeyView(name, pw, ph));
  if (it == entries_.end() && !exact_ && !pinning_) {
    // A picture drawn at a new size (a slime growing, a squash) is made on the worker; until
    // it is ready the nearest size already made stands in, stretched.
    it = NearestSize(entries_, name, pw, ph);
    if (it != entries_.end() && !anySize) Queue(name, pw, ph, *recipe, look);
  }
  if (it == entries_.end()) {
    PixelImage tinted = ShapeRasterizer::Rasterize(*recipe, pw, ph, ShapeRasterizer::Layer::Tinted);
    if (recipe->overlay.empty()) {
      it = entries_.emplace(std::make_tuple(name, pw, ph), Make(std::move(tinted), nullptr)).first;
    } else {
      PixelImage overlay = ShapeRasterizer::Rasterize(*recipe, pw, ph, ShapeRasterizer::Layer::Overlay);
      it = entries_.emplace(std::make_tuple(name, pw, ph), Make(std::move(tinted), &overlay)).first;
    }
  }
  // A pinned picture counts as used in every frame until it is really drawn.
  it->second.lastUsed = pinning_ ? std::numeric_limits<int64_t>::max() : frame_;
  return {&it->second, recipe, std::get<1>(it->first), std::get<2>(it->first)};
}

void PictureCache::Queue(const std::string& name, int w, int h, const PictureRecipe& recipe, const PrintLook* look) {
  Key key{name, w, h};
  if (!pending_.insert(key).second) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Job job{std::move(key), recipe, {}, {}, {}, {}, {}};
    if (look && KeepsLayers(!recipe.overlay.empty())) job.look = *look;
    jobs_.push_back(std::move(job));
  }
  if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
  wake_.notify_one();
}

void PictureCache::Work() {
  YieldToTheFrame();
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
    if (stop_) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    const auto& [name, w, h] = job.key;
    job.tinted = ShapeRasterizer::Rasterize(job.recipe, w, h, ShapeRasterizer::Layer::Tinted);
    if (!job.recipe.overlay.empty())
      job.overlay = ShapeRasterizer::Rasterize(job.recipe, w, h, ShapeRasterizer::Layer::Overlay);
    // The print it is wanted in, made and measured here too, and the layers let go here if
    // they are to be: the frame then only hands the print over.
    if (job.look) {
      job.print = MakePrint(job.tinted, job.recipe.overlay.empty() ? nullptr : &job.overlay, *job.look);
      job.shape = ShapeFor(job.print);
      if (LetsGoOfLayers()) {
        job.tinted = {};
        job.overlay = {};
      }
    }
    lock.lock();
    done_.push_back(std::move(job));
  }
}

void PictureCache::Adopt() {
  if (pending_.empty()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Job& job : done_) adopting_.push_back(std::move(job));
    done_.clear();
  }
  // One picture a frame: handing one over is an upload or two, and a growing slime asks for a
  // new size every few frames; the stand-in serves meanwhile.
  if (adopting_.empty()) return;
  Job& job = adopting_.front();
  pending_.erase(job.key);
  if (!entries_.count(job.key)) {  // else made meanwhile for a frame that had to be exact
    Entry e = Make(std::move(job.tinted), job.recipe.overlay.empty() ? nullptr : &job.overlay);
    e.lastUsed = frame_;
    if (job.look && !job.print.rgba.empty()) {
      e.prints.push_back({job.look->Key(), {Upload(job.print), job.shape}, frame_});
      LetGo(e);
    }
    entries_.emplace(std::move(job.key), std::move(e));
  }
  adopting_.pop_front();
}

void PictureCache::EndFrame() {
  EndCacheFrame(frame_, entries_, [this](Entry& e) { Destroy(e); });
}

bool PlacePicture(const PictureLibrary& library, const std::string& name, const SDL_FRect& rect, Color c,
                  const PictureRecipe*& recipe, SDL_FRect& dst) {
  if (rect.w < 0.25f || rect.h < 0.25f || c.a <= 0) return false;
  recipe = library.Find(name);
  if (!recipe) return false;
  // A picture with a halo reaches past its rectangle, around the same centre.
  const float reach = std::max(1.0f, recipe->reach);
  dst = {rect.x - rect.w * (reach - 1) * 0.5f, rect.y - rect.h * (reach - 1) * 0.5f, rect.w * reach, rect.h * reach};
  return true;
}

}  // namespace gloop
