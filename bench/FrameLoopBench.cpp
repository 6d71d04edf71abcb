// The frame loop's own cost: a thousand objects, each with a component whose three steps do
// almost nothing, so what is measured is the world walking its objects and calling them.
#include <benchmark/benchmark.h>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/headless/HeadlessPlatform.h"

namespace gloop {
namespace {

class Ticker : public Component {
 public:
  GLOOP_COMPONENT(Ticker)
  float phase = 0, fixedPhase = 0, late = 0;
  void FixedUpdate() override { fixedPhase += 0.02f; }
  void Update() override { phase += world().time().deltaTime; }
  void LateUpdate() override { late = phase * 0.5f; }
};

void BM_FrameWithTrivialComponents(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  // A frame of exactly one fixed step, so each component takes one of each step a frame.
  HeadlessPlatform platform(0.02f);
  World world(platform);
  world.scenes().Register(0, "Bench", [objects](World& w) {
    for (int i = 0; i < objects; ++i) w.Create("Ticker").Add<Ticker>();
  });
  world.LoadSceneNow(0);
  for (auto _ : state) world.Frame();
  // Seconds per component per frame (shown with an SI prefix: "n" is nanoseconds).
  state.counters["per_component"] = benchmark::Counter(
      static_cast<double>(objects), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithTrivialComponents)->Arg(1000);

}  // namespace
}  // namespace gloop
