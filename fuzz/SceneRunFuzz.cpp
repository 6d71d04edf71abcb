// Any bytes as a `gloop sim` script, run in the game scene: whatever touches, presses and
// settings a script can hold, a short run must never crash. A script is cut after a few
// seconds of play, so every input runs in a moment.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string>

#include "platform/ContentCheck.h"
#include "sim/SimRunner.h"
#include "sim/SimScript.h"
#include "scenes/Scenes.h"

namespace {

constexpr int64_t kMaxFrames = 240;
constexpr int kGameScene = 2;

struct NullBuffer : std::streambuf {
  int overflow(int c) override { return c; }
};

// Keeps the first `frames` frames of the script and what happens in them.
void CutTo(gloop::SimScript& script, int64_t frames) {
  int64_t total = 0;
  for (auto& step : script.steps) {
    if (step.kind != gloop::SimStep::Kind::Run) continue;
    step.frames = std::min(step.frames, frames - total);
    total += step.frames;
  }
  std::erase_if(script.actions, [&](const gloop::SimAction& a) { return a.frame > total; });
  script.totalFrames = total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  gloop::SimScript script;
  gloop::SimParseError error;
  if (!gloop::ParseSimScript(text, script, error)) return 0;
  CutTo(script, kMaxFrames);
  script.scene = kGameScene;
  if (!gloop::ValidateSimScript(script, gloop::RegisterGameScenes, error)) return 0;
  NullBuffer nothing;
  std::ostream dumps(&nothing), remarks(&nothing);
  try {
    gloop::RunSimScript(script, gloop::RegisterGameScenes, dumps, remarks);
  } catch (const gloop::UnknownContentError&) {
    // A scene that names a picture or sound without a recipe: `gloop sim` refuses it the same way.
  }
  return 0;
}
