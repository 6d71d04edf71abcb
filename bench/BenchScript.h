#pragma once
// The committed scripts of touches, read and replayed by the benchmarks as `gloop sim` replays
// them: the same frames, the same points, on whichever backend the benchmark drives.
#include <fstream>
#include <sstream>
#include <string>

#include "platform/Camera.h"
#include "platform/World.h"
#include "platform/headless/HeadlessPlatform.h"
#include "sim/SimScript.h"

namespace gloop {

/// Reads docs/screenshots/NAME.sim; false with `why` set when it cannot.
inline bool LoadBenchScript(const std::string& name, SimScript& script, std::string& why) {
  const std::string path = std::string(GLOOP_SOURCE_DIR) + "/docs/screenshots/" + name + ".sim";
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

/// Walks a script's touches frame by frame. `touch(kind, screenPoint)` receives each action of
/// the frame, its point already on the screen (origin bottom-left, pixels).
class ScriptCursor {
 public:
  explicit ScriptCursor(const SimScript& script) : script_(script) {}
  template <class Touch>
  void Apply(World& world, int64_t frame, Touch&& touch) {
    for (; next_ < script_.actions.size() && script_.actions[next_].frame == frame; ++next_) {
      const SimAction& a = script_.actions[next_];
      Vec2 p = a.point;
      if (a.world)
        if (Camera* cam = world.mainCamera()) p = cam->WorldToScreen({a.point.x, a.point.y, 0}).xy();
      touch(a.kind, p);
    }
  }

 private:
  const SimScript& script_;
  size_t next_ = 0;
};

/// What a frame may allocate for, by its nature: objects created, room for a timed sequence
/// taken for the first time (more of one size running at once than ever before on the thread),
/// and what the headless backend writes down (every sound, pulse and log line: its own record).
/// A frame that does none of it is a quiet frame, and allocates nothing: objects destroyed,
/// sequences begun and ended, triggers entered, animations moved on, texts and scores changed
/// included.
struct FrameEvents {
  uint64_t objectsMade = 0, sequenceRoomMade = 0;
  size_t records = 0;
  static FrameEvents Of(const World& world, const HeadlessPlatform& platform) {
    return {world.objectsCreated(), SequenceFramesMade(), platform.events().size()};
  }
  bool operator==(const FrameEvents&) const = default;
};

}  // namespace gloop
