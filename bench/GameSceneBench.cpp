// The real game scene, as the scene registration builds it, played through the scripted run
// of docs/screenshots/ring.sim: twelve pulls, launches and catches, rows scrolling, pellets,
// rings and texts. What is measured is a frame of that run; the world and the scene build of
// each pass are left out. The same run with a store write in every frame, on a file store in a
// fresh folder, shows what a commit costs the frame.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "game/score/ScoreTracker.h"
#include "platform/Camera.h"
#include "platform/World.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/SimScript.h"
#include "scenes/Scenes.h"

namespace gloop {
namespace {

bool LoadScript(const std::string& path, SimScript& script, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "cannot open " + path;
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  SimParseError error;
  if (!ParseSimScript(text.str(), script, error)) {
    why = path + ":" + std::to_string(error.line) + ": " + error.message;
    return false;
  }
  return true;
}

// One pass of the script: a fresh headless world with the game's scenes, its first scene
// loaded, and the touches replayed in their frames as `gloop sim` replays them.
class ScriptedRun {
 public:
  explicit ScriptedRun(const SimScript& script, std::unique_ptr<Store> store = nullptr)
      : script_(script), platform_(1.0f / 60.0f, std::move(store)), world_(platform_, script.seed) {
    for (const auto& [k, v] : script.store) platform_.store().SetInt(k, v);
    RegisterGameScenes(world_.scenes());
    world_.LoadSceneNow(script.scene ? *script.scene : kGameScene);
  }
  bool done() const { return frame_ >= script_.totalFrames; }
  Store& store() { return platform_.store(); }
  void Frame() {
    ++frame_;
    for (; next_ < script_.actions.size() && script_.actions[next_].frame == frame_; ++next_)
      Apply(script_.actions[next_]);
    world_.Frame();
  }

 private:
  void Apply(const SimAction& a) {
    Vec2 p = a.point;
    if (a.world)
      if (Camera* cam = world_.mainCamera()) p = cam->WorldToScreen({a.point.x, a.point.y, 0}).xy();
    if (a.kind == SimAction::Kind::Down || a.kind == SimAction::Kind::Move) platform_.TouchDown(p);
    if (a.kind == SimAction::Kind::Up) platform_.TouchUp();
  }
  const SimScript& script_;
  HeadlessPlatform platform_;
  World world_;
  int64_t frame_ = 0;
  size_t next_ = 0;
};

void BM_GameSceneScriptedRun(benchmark::State& state) {
  SimScript script;
  std::string why;
  if (!LoadScript(GLOOP_SOURCE_DIR "/docs/screenshots/ring.sim", script, why)) {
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
  if (!LoadScript(GLOOP_SOURCE_DIR "/docs/screenshots/ring.sim", script, why)) {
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

}  // namespace
}  // namespace gloop
