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

PictureCache::PictureCache(SDL_Renderer* renderer) : renderer_(renderer) {}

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
  for (size_t i = 0; i < e.looks; ++i)
    if (e.prints[i].print.texture) SDL_DestroyTexture(e.prints[i].print.texture);
  spares_.GiveBack(e.tinted.rgba);
  spares_.GiveBack(e.overlay.rgba);
}

void PictureCache::RasterizeLayer(const PictureRecipe& recipe, int w, int h, ShapeRasterizer::Layer layer,
                                  PixelImage& out) {
  const size_t bytes = static_cast<size_t>(std::max(1, w)) * static_cast<size_t>(std::max(1, h)) * 4;
  if (out.rgba.capacity() < bytes) {
    spares_.GiveBack(out.rgba);
    out.rgba = spares_.Take(bytes);
  }
  ShapeRasterizer::Rasterize(recipe, w, h, layer, out);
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
  ++texturesMade_;
  SDL_UpdateTexture(tex, nullptr, img.rgba.data(), img.width * 4);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  return tex;
}

PictureCache::Entry PictureCache::Make(PixelImage& tinted, PixelImage* overlay) {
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
    spares_.GiveBack(tinted.rgba);
    if (overlay) {
      e.t.overlay = Upload(*overlay);
      spares_.GiveBack(overlay->rgba);
    }
  }
  return e;
}

void PictureCache::Remake(Entry& e, const PictureRecipe& recipe, int w, int h) {
  if (!e.tinted.rgba.empty()) return;
  RasterizeLayer(recipe, w, h, ShapeRasterizer::Layer::Tinted, e.tinted);
  if (!recipe.overlay.empty()) RasterizeLayer(recipe, w, h, ShapeRasterizer::Layer::Overlay, e.overlay);
}

void PictureCache::LetGo(Entry& e) {
  if (!LetsGoOfLayers()) return;
  spares_.GiveBack(e.tinted.rgba);
  spares_.GiveBack(e.overlay.rgba);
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
  for (size_t i = 0; i < e->looks; ++i)
    if (PrintSlot& slot = e->prints[i]; slot.look == key) {
      slot.lastUsed = frame_;
      return slot.print;
    }
  PrintSlot* slot = FreeSlot(*e);
  if (!slot) return {};
  Remake(*e, *f.recipe, f.w, f.h);
  // Laid out in a spare's room, uploaded, and the room given back.
  PixelImage print;
  print.rgba = spares_.Take(e->tinted.rgba.size());
  MakePrint(e->tinted, e->overlay.rgba.empty() ? nullptr : &e->overlay, look, print);
  *slot = {key, {Upload(print), ShapeFor(print)}, frame_};
  spares_.GiveBack(print.rgba);
  LetGo(*e);
  return slot->print;
}

PictureCache::PrintSlot* PictureCache::FreeSlot(Entry& e) {
  if (e.looks < kLooksKept) return &(e.prints[e.looks++] = {});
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
    if (it != entries_.end() && !anySize) Queue(library, name, pw, ph, *recipe, look);
  }
  if (it == entries_.end()) {
    PixelImage tinted, overlay;
    RasterizeLayer(*recipe, pw, ph, ShapeRasterizer::Layer::Tinted, tinted);
    if (!recipe->overlay.empty()) RasterizeLayer(*recipe, pw, ph, ShapeRasterizer::Layer::Overlay, overlay);
    it = Insert(name, pw, ph, Make(tinted, recipe->overlay.empty() ? nullptr : &overlay));
  }
  // A pinned picture counts as used in every frame until it is really drawn.
  it->second.lastUsed = pinning_ ? std::numeric_limits<int64_t>::max() : frame_;
  return {&it->second, recipe, std::get<1>(it->first), std::get<2>(it->first)};
}

PictureCache::Entries::iterator PictureCache::Insert(std::string_view name, int w, int h, Entry e) {
  // The key's name is made in the pool, from the view: no string of the heap's on the way.
  return entries_
      .emplace(std::piecewise_construct, std::forward_as_tuple(name, w, h), std::forward_as_tuple(std::move(e)))
      .first;
}

PictureCache::Job* PictureCache::Pending(std::string_view name, int w, int h) {
  for (Job& job : jobs_)
    if (job.state != Job::State::Free && job.w == w && job.h == h && job.name == name) return &job;
  return nullptr;
}

void PictureCache::Queue(const PictureLibrary& library, const std::string& name, int w, int h,
                         const PictureRecipe& recipe, const PrintLook* look) {
  const bool printsLook = look && KeepsLayers(!recipe.overlay.empty());
  std::lock_guard<std::mutex> lock(mutex_);
  if (Job* job = Pending(name, w, h)) {
    // Asked for first without a look (its layers) and now with one: the print too, unless the
    // thread has finished with it.
    if (printsLook && job->state != Job::State::Done && !job->hasLook) {
      job->hasLook = true;
      job->look = *look;
    }
    return;
  }
  if (jobs_.empty()) {
    // The slots, each with room for the largest recipe of the pictures there are, so that
    // queueing a size copies a recipe without allocating.
    jobs_.resize(kJobSlots);
    for (Job& job : jobs_) {
      job.name.reserve(kNameRoom);
      library.ReserveRoomForAny(job.recipe);
    }
  }
  auto free = std::find_if(jobs_.begin(), jobs_.end(), [](const Job& j) { return j.state == Job::State::Free; });
  if (free == jobs_.end()) return;  // asked again in a later frame
  Job& job = *free;
  job.name.assign(name);
  job.w = w;
  job.h = h;
  CopyRecipe(recipe, job.recipe);
  job.hasLook = printsLook;
  if (printsLook) job.look = *look;
  // The thread paints into spare room, so it allocates nothing either once there is some.
  const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  job.tinted.rgba = spares_.Take(bytes);
  if (!recipe.overlay.empty()) job.overlay.rgba = spares_.Take(bytes);
  if (printsLook) job.print.rgba = spares_.Take(bytes);
  job.order = ++queued_;
  job.state = Job::State::Queued;
  ++pending_;
  if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
  wake_.notify_one();
}

namespace {

// The slot in `state` queued first, or null.
template <class Jobs, class State>
auto* Oldest(Jobs& jobs, State state) {
  decltype(&jobs.front()) oldest = nullptr;
  for (auto& job : jobs)
    if (job.state == state && (!oldest || job.order < oldest->order)) oldest = &job;
  return oldest;
}

}  // namespace

void PictureCache::Work() {
  YieldToTheFrame();
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    Job* job = nullptr;
    wake_.wait(lock, [&] { return stop_ || (job = Oldest(jobs_, Job::State::Queued)) != nullptr; });
    if (stop_) return;
    job->state = Job::State::Working;
    lock.unlock();
    const int w = job->w, h = job->h;
    ShapeRasterizer::Rasterize(job->recipe, w, h, ShapeRasterizer::Layer::Tinted, job->tinted);
    if (!job->recipe.overlay.empty())
      ShapeRasterizer::Rasterize(job->recipe, w, h, ShapeRasterizer::Layer::Overlay, job->overlay);
    lock.lock();
    // The print it is wanted in (its look may have come while the layers were made), made and
    // measured here too: the frame then only hands the print over (and the layers back to the
    // spares if they are let go of).
    const bool printed = job->hasLook;
    const PrintLook look = job->look;
    lock.unlock();
    if (printed) {
      MakePrint(job->tinted, job->recipe.overlay.empty() ? nullptr : &job->overlay, look, job->print);
      job->shape = ShapeFor(job->print);
    }
    lock.lock();
    job->hasLook = printed;
    job->look = look;
    job->state = Job::State::Done;
  }
}

void PictureCache::Adopt() {
  if (pending_ == 0) return;
  // One picture a frame: handing one over is an upload or two, and a growing slime asks for a
  // new size every few frames; the stand-in serves meanwhile.
  Job* job = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    job = Oldest(jobs_, Job::State::Done);
  }
  if (!job) return;
  if (entries_.find(KeyView(job->name, job->w, job->h)) == entries_.end()) {
    // else made meanwhile for a frame that had to be exact
    Entry e = Make(job->tinted, job->recipe.overlay.empty() ? nullptr : &job->overlay);
    e.lastUsed = frame_;
    if (job->hasLook && !job->print.rgba.empty()) {
      e.prints[e.looks++] = {job->look.Key(), {Upload(job->print), job->shape}, frame_};
      LetGo(e);
    }
    Insert(job->name, job->w, job->h, std::move(e));
  }
  // The slot keeps no pixels while it is free: they serve any picture as spares.
  spares_.GiveBack(job->tinted.rgba);
  spares_.GiveBack(job->overlay.rgba);
  spares_.GiveBack(job->print.rgba);
  std::lock_guard<std::mutex> lock(mutex_);
  job->state = Job::State::Free;
  --pending_;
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
