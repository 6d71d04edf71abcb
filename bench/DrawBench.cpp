// Drawing and presenting the game scene at 1080 x 1920 in a window of the SDL backend, with
// whichever renderer SDL picks (SDL_RENDER_DRIVER chooses one; scripts/bench runs each), through
// the first launches of docs/screenshots/ring.sim: without the bloom (the first colour) and with
// it (a glowing colour). Reported: the median and 99th percentile of the frame's wall time, each
// frame finished by the GL when there is one, as bench/floor_window.c finishes its own; and the
// heap allocations of our own code in a frame (SDL's C allocations are not counted), the median
// and the most in one frame; under bench/malloc_count.c (LD_PRELOAD) also every allocation of
// the process in a frame, SDL's and the driver's among them. The scene is warmed up first, as the entry prompt warms it.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "BenchScript.h"
#include "platform/World.h"
#include "platform/sdl/SdlPlatform.h"
#include "scenes/FrontEndData.h"
#include "scenes/Scenes.h"

namespace gloop {
namespace {

constexpr int kWarmUpFrames = 30;  // the logo's hand-over, the first pictures made
constexpr int kMeasuredFrames = 200;
constexpr int kGlowingColour = 12;

std::string RendererName() {
  for (Uint32 id = 1; id < 16; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id))
      if (SDL_Renderer* r = SDL_GetRenderer(w)) {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(r, &info) == 0) return info.name;
      }
  return "?";
}

// Every allocation of the process, the libraries' included, when bench/malloc_count.c is
// preloaded; null otherwise.
using MallocCount = uint64_t (*)();
MallocCount AllMallocs() { return reinterpret_cast<MallocCount>(dlsym(RTLD_DEFAULT, "gloop_mallocs")); }

void BM_DrawGameScene(benchmark::State& state) {
  const bool bloom = state.range(0) != 0;
  SimScript script;
  std::string why;
  if (!LoadBenchScript("ring", script, why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  std::vector<double> ms, allocations, mallocs;
  const MallocCount allMallocs = AllMallocs();
  std::string renderer;
  for (auto _ : state) {
    SdlOptions so;
    so.width = 1080;
    so.height = 1920;
    so.fitDisplay = false;
    so.audio = false;
    so.memoryStore = true;
    so.fixedFrameSeconds = 1.0f / 60.0f;
    SdlPlatform platform(so);
    if (!platform.ok()) {
      state.SkipWithError(platform.error().c_str());
      return;
    }
    renderer = RendererName();
    for (const auto& [k, v] : script.store) platform.store().SetInt(k, v);
    if (bloom) platform.store().SetInt("Color", kGlowingColour);
    World world(platform, script.seed);
    RegisterGameScenes(world.scenes());
    // A player reaches the game scene through the entry prompt, which warms it up.
    platform.WarmUpShaders(front_end::warmUpCollection);
    world.LoadSceneNow(script.scene ? *script.scene : kGameScene);
    auto finish =
        SDL_GL_GetCurrentContext() ? reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish")) : nullptr;
    ScriptCursor cursor(script);
    for (int frame = 1; frame <= kWarmUpFrames + kMeasuredFrames; ++frame) {
      cursor.Apply(world, frame, [&](SimAction::Kind kind, Vec2 p) {
        platform.InjectTouch(kind == SimAction::Kind::Up     ? SdlPlatform::TouchPhase::Up
                             : kind == SimAction::Kind::Down ? SdlPlatform::TouchPhase::Down
                                                             : SdlPlatform::TouchPhase::Move,
                             p);
      });
      const uint64_t before = ThreadAllocations(), mallocsBefore = allMallocs ? allMallocs() : 0;
      const auto t0 = std::chrono::steady_clock::now();
      world.Frame();
      if (finish) finish();
      const auto t1 = std::chrono::steady_clock::now();
      if (frame <= kWarmUpFrames) continue;
      ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
      allocations.push_back(static_cast<double>(ThreadAllocations() - before));
      if (allMallocs) mallocs.push_back(static_cast<double>(allMallocs() - mallocsBefore));
    }
  }
  std::sort(ms.begin(), ms.end());
  std::sort(allocations.begin(), allocations.end());
  state.counters["allocs_p50"] = allocations[allocations.size() / 2];
  state.counters["allocs_max"] = allocations.back();
  if (!mallocs.empty()) {
    std::sort(mallocs.begin(), mallocs.end());
    state.counters["mallocs_p50"] = mallocs[mallocs.size() / 2];
    state.counters["mallocs_max"] = mallocs.back();
  }
  state.SetLabel(renderer);
  state.counters["p50_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
}
// {bloom}
BENCHMARK(BM_DrawGameScene)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gloop
