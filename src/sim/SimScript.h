#pragma once
// The script language of `gloop sim`: one command a line, `#` starts a comment.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Platform.h"
#include "platform/Services.h"

namespace gloop {

/// What happens at the start of a scripted frame (or, for a dump, at its end).
struct SimAction {
  enum class Kind { Down, Move, Up, Press, Dump, Background, Foreground, FrameDuration, Screen, Video };
  Kind kind = Kind::Dump;
  int64_t frame = 0;
  /// Screen pixels (origin bottom-left), or a world point when `world` is set; for Screen, the
  /// screen's width and height in pixels.
  Vec2 point;
  bool world = false;
  std::string control;                   // Press
  float seconds = 0;                     // FrameDuration: this frame's duration alone
  AdResult result = AdResult::Finished;  // Video
  int line = 0;
};

/// A step of the timeline: settings that change between frames, and runs of frames.
struct SimStep {
  enum class Kind { Run, FrameDuration, AdsReady, AdsResult, AdsWait };
  Kind kind = Kind::Run;
  int64_t frames = 0;  // Run
  float seconds = 0;   // FrameDuration
  bool ready = true;   // AdsReady; AdsWait: videos stay open until the script closes them
  AdResult result = AdResult::Finished;
  int line = 0;
};

struct SimScript {
  uint32_t seed = 1;
  std::map<std::string, int32_t> store;
  std::optional<int> scene;
  int sceneLine = 0;
  /// The headless screen in pixels when not 1080 x 1920 (a recorded window's view).
  std::optional<Vec2> screen;
  /// The screen's unsafe edges in pixels (a phone's notch and home indicator), none by default.
  SafeInsets safeArea;
  std::vector<SimStep> steps;
  /// Sorted by frame, then by the order written.
  std::vector<SimAction> actions;
  int64_t totalFrames = 0;
};

struct SimParseError {
  int line = 0;
  std::string message;
};

/// Parses a script. Never throws and never crashes on any input; on failure returns false and
/// fills `error` with the first problem and its line (1-based).
bool ParseSimScript(const std::string& text, SimScript& out, SimParseError& error);

}  // namespace gloop
