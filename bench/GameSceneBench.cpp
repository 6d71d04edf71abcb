// The real game scene, as the scene registration builds it, played through the scripted run
// of docs/screenshots/ring.sim: eleven pulls, launches and catches, one through a ring that
// throws the slime some 460 rows, rows scrolling, pellets, gems and texts. What is measured is a frame of that run (the world and the scene build of
// each pass are left out), and how many heap allocations a frame makes. The same run with a store
// write in every frame, on a file store in a fresh folder, shows what a commit costs the frame.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "BenchScript.h"
#include "game/score/ScoreTracker.h"
#include "game/slime/SlimeControl.h"
#include "platform/World.h"
#include "platform/headless/HeadlessPlatform.h"
#include "scenes/Scenes.h"

namespace gloop {
namespace {

// One pass of the script: a fresh headless world with the game's scenes, its first scene
// loaded, and the touches replayed in their frames as `gloop sim` replays them.
class ScriptedRun {
 public:
  explicit ScriptedRun(const SimScript& script, std::unique_ptr<Store> store = nullptr)
      : script_(script), cursor_(script), platform_(1.0f / 60.0f, std::move(store)), world_(platform_, script.seed) {
    for (const auto& [k, v] : script.store) platform_.store().SetInt(k, v);
    RegisterGameScenes(world_.scenes());
    world_.LoadSceneNow(script.scene ? *script.scene : kGameScene);
  }
  bool done() const { return frame_ >= script_.totalFrames; }
  Store& store() { return platform_.store(); }
  /// Applies the touches of the next frame; then `world().Frame()` runs it.
  void NextTouches() {
    cursor_.Apply(world_, ++frame_, [this](SimAction::Kind kind, Vec2 p) {
      if (kind == SimAction::Kind::Down || kind == SimAction::Kind::Move) platform_.TouchDown(p);
      if (kind == SimAction::Kind::Up) platform_.TouchUp();
    });
  }
  void Frame() {
    NextTouches();
    world_.Frame();
  }
  World& world() { return world_; }
  HeadlessPlatform& platform() { return platform_; }
  int64_t frame() const { return frame_; }

 private:
  const SimScript& script_;
  ScriptCursor cursor_;
  HeadlessPlatform platform_;
  World world_;
  int64_t frame_ = 0;
};

void BM_GameSceneScriptedRun(benchmark::State& state) {
  SimScript script;
  std::string why;
  if (!LoadBenchScript("ring", script, why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  auto run = std::make_unique<ScriptedRun>(script);
  int passes = 0;
  int64_t score = 0;
  for (auto _ : state) {
    if (run->done()) {
      state.PauseTiming();
      if (ScoreTracker::instance) score += ScoreTracker::instance->TotalScore;
      ++passes;
      run.reset();  // the old world goes before the new one binds the scene's services
      run = std::make_unique<ScriptedRun>(script);
      state.ResumeTiming();
    }
    run->Frame();
  }
  // The score each finished pass reaches: the script is in step with the game while it stays put.
  if (passes > 0) state.counters["score_per_pass"] = static_cast<double>(score) / passes;
  state.counters["frames_per_pass"] = static_cast<double>(script.totalFrames);
}
BENCHMARK(BM_GameSceneScriptedRun);

// A frame of the same run that also changes a stored value, as a gem caught mid-run does.
void BM_GameSceneFrameWithStoreWrite(benchmark::State& state) {
  SimScript script;
  std::string why;
  if (!LoadBenchScript("ring", script, why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  std::string folder = (std::filesystem::temp_directory_path() / "gloop-bench-XXXXXX").string();
  if (!mkdtemp(folder.data())) {
    state.SkipWithError("cannot make a temporary folder");
    return;
  }
  auto open = [&] { return std::make_unique<FileStore>(folder, nullptr); };
  auto run = std::make_unique<ScriptedRun>(script, open());
  int32_t value = 0;
  uint64_t commits = 0;
  // Waits for the writer, then counts its commits: how many of the frames' writes reached the disk
  // on their own.
  auto finish = [&] {
    auto& store = static_cast<FileStore&>(run->store());
    store.Flush();
    commits += store.commits();
    run.reset();
  };
  for (auto _ : state) {
    if (run->done()) {
      state.PauseTiming();
      finish();
      run = std::make_unique<ScriptedRun>(script, open());
      state.ResumeTiming();
    }
    run->store().SetInt("bench", ++value);
    run->Frame();
  }
  finish();
  state.counters["commits_per_frame"] = static_cast<double>(commits) / static_cast<double>(value);
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_GameSceneFrameWithStoreWrite);

// Heap allocations per frame of the same run, by what the slime does in that frame: hanging
// from a bar (pulled or not), flying, and a frame in which the field shifts one row; each in a
// quiet frame (`FrameEvents`), from the first frame on. Frames that may allocate (a flying gem
// made, a sound written down, a sequence's room taken the first time) are counted apart, as
// "eventful".
void BM_GameSceneAllocations(benchmark::State& state) {
  SimScript script;
  std::string why;
  if (!LoadBenchScript("ring", script, why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  struct Tally {
    double frames = 0, allocations = 0, most = 0;
    void Add(uint64_t n) {
      ++frames;
      allocations += static_cast<double>(n);
      most = std::max(most, static_cast<double>(n));
    }
  };
  Tally hanging, flying, shift, eventful;
  for (auto _ : state) {
    ScriptedRun run(script);
    while (!run.done()) {
      run.NextTouches();
      SlimeControl* slime = SlimeControl::instance;
      const float fieldBefore = slime && slime->barsT ? slime->barsT->position().y : 0;
      const FrameEvents events = FrameEvents::Of(run.world(), run.platform());
      const uint64_t before = ThreadAllocations();
      run.world().Frame();
      const uint64_t made = ThreadAllocations() - before;
      if (!slime || slime != SlimeControl::instance) continue;
      const float fieldAfter = slime->barsT ? slime->barsT->position().y : 0;
      if (!(events == FrameEvents::Of(run.world(), run.platform())))
        eventful.Add(made);
      else
        (fieldAfter > fieldBefore + 1 ? shift : slime->InAir() ? flying : hanging).Add(made);
    }
  }
  auto report = [&state](const char* name, const Tally& t) {
    state.counters[std::string(name) + "_mean"] = t.frames > 0 ? t.allocations / t.frames : 0;
    state.counters[std::string(name) + "_max"] = t.most;
    state.counters[std::string(name) + "_frames"] = t.frames;
  };
  report("hanging", hanging);
  report("flying", flying);
  report("rowshift", shift);
  report("eventful", eventful);
}
BENCHMARK(BM_GameSceneAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gloop
