// Any bytes given to the script reader: it must never crash, and what it says must hang
// together: a refusal names a line of the text and a reason, an accepted script keeps its
// actions in frame order and runs no more frames than it says.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "sim/SimScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  gloop::SimScript script;
  gloop::SimParseError error;
  if (!gloop::ParseSimScript(text, script, error)) {
    const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (error.message.empty() || error.line < 0 || error.line > lines) __builtin_trap();
    return 0;
  }
  int64_t frames = 0;
  for (const auto& step : script.steps) {
    if (step.kind == gloop::SimStep::Kind::Run) frames += step.frames;
  }
  if (frames != script.totalFrames) __builtin_trap();
  for (size_t i = 1; i < script.actions.size(); ++i) {
    if (script.actions[i].frame < script.actions[i - 1].frame) __builtin_trap();
  }
  return 0;
}
