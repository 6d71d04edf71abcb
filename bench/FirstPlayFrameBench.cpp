// The first frame of play on the SDL backend (offscreen, software renderer): the game scene's
// first drawn frame, reached from the logo (nothing prepared) or from the entry prompt, which
// prepares the game scene's pictures while it waits for an answer; and a later frame of play.
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/World.h"
#include "platform/sdl/SdlPlatform.h"
#include "scenes/Scenes.h"

namespace gloop {
namespace {

void BM_FirstPlayFrame(benchmark::State& state) {
  const int from = static_cast<int>(state.range(0));
  for (auto _ : state) {
    SdlOptions so;
    so.windowed = false;
    so.audio = false;
    so.memoryStore = true;
    so.fixedFrameSeconds = 1.0f / 60.0f;
    SdlPlatform platform(so);
    if (!platform.ok()) {
      state.SkipWithError("no offscreen renderer");
      return;
    }
    World world(platform, 1);
    RegisterGameScenes(world.scenes());
    world.LoadSceneNow(from);
    world.Frame();
    world.LoadSceneNow(kGameScene);
    if (state.range(1)) world.Frame();
    const auto t0 = std::chrono::steady_clock::now();
    world.Frame();
    const auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
}
// {from, skipped}: the first frame of play from the logo (nothing prepared) or from the entry
// prompt; with skipped = 1, the frame after it, for what any frame of play costs.
BENCHMARK(BM_FirstPlayFrame)
    ->Args({kLogoScene, 0})
    ->Args({kEntryPromptScene, 0})
    ->Args({kEntryPromptScene, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gloop
