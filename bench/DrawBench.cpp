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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "BenchScript.h"
#include "CountedSdlPlatform.h"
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

// The median and the most of a list of counts.
struct Spread {
  double median = 0, most = 0, n = 0;
  static Spread Of(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.back(), static_cast<double>(v.size())};
  }
};

void BM_DrawGameScene(benchmark::State& state) {
  const bool bloom = state.range(0) != 0;
  SimScript script;
  std::string why;
  if (!LoadBenchScript("ring", script, why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  // GLOOP_TRACE_ALLOCATIONS=1: the call stack of each of our allocations in a measured frame's
  // drawing, on the standard error, after the frame's number.
  const char* traceEnv = std::getenv("GLOOP_TRACE_ALLOCATIONS");
  const bool trace = traceEnv && *traceEnv == '1';
  // Steady frames show nothing they have not shown before; a frame that makes a picture (a
  // texture for a picture at a new size or look or a new line of text, or the glow's small copy
  // of a new size) is counted apart.
  std::vector<double> ms, frameAllocations, steady, steadyAll, making, makingAll;
  bool countsAll = false;
  std::string renderer;
  for (auto _ : state) {
    SdlOptions so;
    so.width = 1080;
    so.height = 1920;
    so.fitDisplay = false;
    so.audio = false;
    so.memoryStore = true;
    so.fixedFrameSeconds = 1.0f / 60.0f;
    CountedSdlPlatform platform(so);
    countsAll = platform.countsAll();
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
      cursor.Apply(world, frame, [&](SimAction::Kind kind, Vec2 p) { platform.Touch(kind, p); });
      const bool measured = frame > kWarmUpFrames;
      platform.trace = trace && measured;
      if (platform.trace) fprintf(stderr, "== frame %d\n", frame);
      const uint64_t before = ThreadAllocations();
      const auto t0 = std::chrono::steady_clock::now();
      world.Frame();
      if (finish) finish();
      const auto t1 = std::chrono::steady_clock::now();
      if (!measured) continue;
      ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
      frameAllocations.push_back(static_cast<double>(ThreadAllocations() - before));
      const bool makes = platform.madePicture;
      if (platform.trace) fprintf(stderr, "== %s\n", makes ? "made a picture" : "steady");
      (makes ? making : steady).push_back(static_cast<double>(platform.drawnOurs));
      if (countsAll) (makes ? makingAll : steadyAll).push_back(static_cast<double>(platform.drawnAll));
    }
  }
  std::sort(ms.begin(), ms.end());
  auto report = [&state](const char* name, const Spread& s, bool frames) {
    state.counters[std::string(name) + "_p50"] = s.median;
    state.counters[std::string(name) + "_max"] = s.most;
    if (frames) state.counters[std::string(name) + "_frames"] = s.n;
  };
  // Our allocations in the whole frame, logic and drawing, as before; the drawing's alone, in
  // steady frames and in frames that make a picture; everyone's in the drawing, under the counter.
  report("allocs", Spread::Of(frameAllocations), false);
  report("steady", Spread::Of(steady), true);
  report("making", Spread::Of(making), true);
  if (countsAll) {
    report("steadyall", Spread::Of(steadyAll), false);
    report("makingall", Spread::Of(makingAll), false);
  }
  state.SetLabel(renderer);
  state.counters["p50_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
}
// {bloom}
BENCHMARK(BM_DrawGameScene)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gloop
