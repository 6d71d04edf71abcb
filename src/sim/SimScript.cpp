/*
 * Reads the script text line by line into a SimScript. ParseSimScript cuts the lines, Parser::Line
 * splits each into words and looks the first up in kCommands, and the handler found there checks
 * its words and stores the result. Setup commands fill fields of the script, `dt`, `ads` and `run`
 * append steps, and `at` looks up a second table, kVerbs, and appends an action. Errors go through
 * Fail, which notes the current line, and the first one ends the parse. Checks that need the whole
 * script, and the sorting of the actions, come last.
 */
#include "sim/SimScript.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "platform/FloatText.h"
#include "platform/State.h"
#include "platform/StoreFormat.h"

namespace gloop {

namespace {

// A script may be long, but a run must end: at most this many frames in all.
constexpr int64_t kMaxFrames = 10'000'000;
// Far beyond any screen or any place the course reaches, yet small enough that the camera's
// arithmetic on it stays finite.
constexpr float kMaxCoordinate = 1e6f;
// Larger than any display SDL gives a window.
constexpr int64_t kMaxScreenPixels = 16384;

// Splits at blanks and tabs, a run of them counting as one: "at  5 up" gives at, 5, up. The words
// are views into the line, so they are valid only as long as the script's text is.
std::vector<std::string_view> Split(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    // Blanks at the end of the line leave i and j both at its end, and this keeps an empty word
    // from being added.
    if (j > i) words.push_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

// An unknown word returns false and leaves `out` as it was.
bool ParseAdResult(std::string_view s, AdResult& out) {
  if (s == "finished")
    out = AdResult::Finished;
  else if (s == "skipped")
    out = AdResult::Skipped;
  else if (s == "failed")
    out = AdResult::Failed;
  else
    return false;
  return true;
}

using Words = std::vector<std::string_view>;

// Holds references to the caller's script and error, so what a handler stores is at once in the
// result. `line` is the 1-based line being read, and `ran` turns true at the first `run`.
struct Parser {
  SimScript& script;
  SimParseError& error;
  int line = 0;
  bool ran = false;

  // Returns false so that a handler can report and leave in one statement.
  bool Fail(std::string message) {
    error = {line, std::move(message)};
    return false;
  }

  // Reads [world] X Y from word `at` to the end of the line. For `at 5 down world 1 2`, at is 3,
  // `world` moves i to 4, and the six words equal i + 2, so a missing or extra word is refused
  // before w[i] is read.
  bool Point(const Words& w, size_t at, SimAction& a) {
    size_t i = at;
    if (i < w.size() && w[i] == "world") {
      a.world = true;
      ++i;
    }
    if (w.size() != i + 2) return Fail("expected X Y" + std::string(a.world ? " (world units)" : " (screen pixels)"));
    if (!ReadNumber(w[i], a.point.x) || !ReadNumber(w[i + 1], a.point.y)) return Fail("X and Y must be numbers");
    if (std::fabs(a.point.x) > kMaxCoordinate || std::fabs(a.point.y) > kMaxCoordinate)
      return Fail("X and Y must lie within -1000000 and 1000000");
    return true;
  }

  // Shared by the setup command, whose numbers start at word 1, and by `at FRAME screen`, where
  // they start at word 3. `out` is written only when both numbers are good.
  bool ScreenSize(const Words& w, size_t at, Vec2& out) {
    int64_t width = 0, height = 0;
    // A minimised window may have no pixels at all: that too must replay.
    if (w.size() != at + 2 || !ReadWholeNumber(w[at], 0, kMaxScreenPixels, width) ||
        !ReadWholeNumber(w[at + 1], 0, kMaxScreenPixels, height))
      return Fail("expected: screen WIDTH HEIGHT (whole pixels from 0 to " + std::to_string(kMaxScreenPixels) + ")");
    out = {static_cast<float>(width), static_cast<float>(height)};
    return true;
  }

  // --- What may happen at a frame: `at FRAME VERB ...` ---

  bool Touch(const Words& w, SimAction& a) { return Point(w, 3, a); }

  bool Bare(const Words& w, SimAction&) {
    // The three words are `at`, the frame and the verb itself.
    if (w.size() != 3) return Fail(std::string("'").append(w[2]) + "' takes nothing after it");
    return true;
  }

  bool Press(const Words& w, SimAction& a) {
    if (w.size() != 4) return Fail("expected: at FRAME press NAME");
    a.control = std::string(w[3]);
    return true;
  }

  bool FrameDuration(const Words& w, SimAction& a) {
    // A window's measured frame may be as short as nothing at all.
    if (w.size() != 4 || !ReadNumber(w[3], a.seconds) || a.seconds < 0 || a.seconds > 1)
      return Fail("expected: at FRAME dt SECONDS (0 to 1)");
    return true;
  }

  bool Resize(const Words& w, SimAction& a) { return ScreenSize(w, 3, a.point); }

  bool Video(const Words& w, SimAction& a) {
    if (w.size() != 4 || !ParseAdResult(w[3], a.result))
      return Fail("expected: at FRAME video finished|skipped|failed");
    return true;
  }

  // One row for each action: its name, the kind it sets and the method that reads the rest of the
  // line. Lookup and error messages both go through the table, so a new action needs a row here
  // and a case in the runner.
  struct Verb {
    std::string_view name;
    SimAction::Kind kind;
    bool (Parser::*read)(const Words&, SimAction&);
  };
  // In the order the error messages list them.
  static constexpr Verb kVerbs[] = {
      {"down", SimAction::Kind::Down, &Parser::Touch},
      {"move", SimAction::Kind::Move, &Parser::Touch},
      {"up", SimAction::Kind::Up, &Parser::Bare},
      {"press", SimAction::Kind::Press, &Parser::Press},
      {"dump", SimAction::Kind::Dump, &Parser::Bare},
      {"background", SimAction::Kind::Background, &Parser::Bare},
      {"foreground", SimAction::Kind::Foreground, &Parser::Bare},
      {"dt", SimAction::Kind::FrameDuration, &Parser::FrameDuration},
      {"screen", SimAction::Kind::Screen, &Parser::Resize},
      {"video", SimAction::Kind::Video, &Parser::Video},
  };

  static std::string VerbNames(std::string_view between) {
    std::string names;
    for (const Verb& v : kVerbs) names.append(names.empty() ? "" : between).append(v.name);
    return names;
  }

  bool At(const Words& w) {
    int64_t frame = 0;
    // The handlers count on this check: they read w[2] without testing for it.
    if (w.size() < 3) return Fail("expected: at FRAME " + VerbNames("|") + " ...");
    // This bounds the number only. Whether the script runs that far is known after the last line,
    // and ParseSimScript checks it then.
    if (!ReadWholeNumber(w[1], 1, kMaxFrames, frame))
      return Fail("FRAME must be a whole number from 1 to " + std::to_string(kMaxFrames));
    const auto verb = std::find_if(std::begin(kVerbs), std::end(kVerbs), [&](const Verb& v) { return v.name == w[2]; });
    if (verb == std::end(kVerbs)) return Fail("unknown action '" + std::string(w[2]) + "' (" + VerbNames(", ") + ")");
    SimAction a;
    a.frame = frame;
    a.line = line;
    a.kind = verb->kind;
    // Kind, frame and line are set beforehand, so a handler adds only its own fields. The action
    // joins the script only if the handler succeeds.
    if (!(this->*verb->read)(w, a)) return false;
    script.actions.push_back(std::move(a));
    return true;
  }

  // --- How the run is set up: only before the first `run` ---

  bool Seed(const Words& w) {
    // 64 bits wide so that the whole unsigned 32-bit range can be checked before the cast.
    int64_t v = 0;
    if (w.size() != 2 || !ReadWholeNumber(w[1], 0, std::numeric_limits<uint32_t>::max(), v))
      return Fail("expected: seed N (a whole number from 0 to 4294967295)");
    script.seed = static_cast<uint32_t>(v);
    return true;
  }

  bool Store(const Words& w) {
    if (w.size() < 2) return Fail("expected: store KEY=VALUE ...");
    for (size_t i = 1; i < w.size(); ++i) {
      // Splits at the last '=', so a key may hold one itself: `a=b=3` stores 3 under `a=b`. A
      // position of 0 means an empty key, which is refused.
      size_t eq = w[i].rfind('=');
      int64_t v = 0;
      if (eq == std::string_view::npos || eq == 0) return Fail("expected KEY=VALUE, got '" + std::string(w[i]) + "'");
      if (!ReadWholeNumber(w[i].substr(eq + 1), std::numeric_limits<int32_t>::min(),
                           std::numeric_limits<int32_t>::max(), v))
        return Fail("the value of '" + std::string(w[i].substr(0, eq)) + "' must be a 32-bit whole number");
      const std::string key(w[i].substr(0, eq));
      if (auto why = StoreKeyProblem(key)) return Fail("the store key " + StateWriter::Quote(key) + " " + *why);
      // A key given twice keeps its last value.
      script.store[key] = static_cast<int32_t>(v);
    }
    return true;
  }

  bool Scene(const Words& w) {
    int64_t v = 0;
    if (w.size() != 2 || !ReadWholeNumber(w[1], 0, 1000, v)) return Fail("expected: scene INDEX");
    script.scene = static_cast<int>(v);
    // Kept because ValidateSimScript finds an unknown scene only after parsing and must still name
    // the line. It stays 0 when no scene is given.
    script.sceneLine = line;
    return true;
  }

  bool Screen(const Words& w) {
    Vec2 size;
    if (!ScreenSize(w, 1, size)) return false;
    script.screen = size;
    return true;
  }

  bool SafeArea(const Words& w) {
    // LEFT TOP RIGHT BOTTOM: how far in from each edge the interface keeps.
    int64_t v[4] = {};
    // A wrong word count makes ok false before the loop, so w[i + 1] is read only when all four
    // words are there.
    bool ok = w.size() == 5;
    for (size_t i = 0; ok && i < 4; ++i) ok = ReadWholeNumber(w[i + 1], 0, kMaxScreenPixels, v[i]);
    if (!ok)
      return Fail("expected: safearea LEFT TOP RIGHT BOTTOM (whole pixels from 0 to " +
                  std::to_string(kMaxScreenPixels) + ")");
    script.safeArea = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
                       static_cast<float>(v[3])};
    return true;
  }

  // --- The timeline: settings between frames, and runs of frames ---

  bool Step(SimStep s) {
    s.line = line;
    script.steps.push_back(s);
    return true;
  }

  bool Dt(const Words& w) {
    SimStep s;
    s.kind = SimStep::Kind::FrameDuration;
    // Unlike `at FRAME dt`, zero is refused here. Written as !(s.seconds > 0), the test would turn
    // away a NaN as well.
    if (w.size() != 2 || !ReadNumber(w[1], s.seconds) || !(s.seconds > 0) || s.seconds > 1)
      return Fail("expected: dt SECONDS (more than 0, at most 1)");
    return Step(s);
  }

  // `ready` and `wait` share the step's flag: `ads wait` sets it true, `ads close` false, and the
  // step's kind tells which setting is meant.
  bool Ads(const Words& w) {
    SimStep s;
    if (w.size() == 2 && (w[1] == "ready" || w[1] == "notready")) {
      s.kind = SimStep::Kind::AdsReady;
      s.ready = w[1] == "ready";
    } else if (w.size() == 3 && w[1] == "result" && ParseAdResult(w[2], s.result)) {
      s.kind = SimStep::Kind::AdsResult;
    } else if (w.size() == 2 && (w[1] == "wait" || w[1] == "close")) {
      s.kind = SimStep::Kind::AdsWait;
      s.ready = w[1] == "wait";
    } else {
      return Fail("expected: ads ready|notready, ads wait|close, or ads result finished|skipped|failed");
    }
    return Step(s);
  }

  bool Run(const Words& w) {
    int64_t v = 0;
    if (w.size() != 2 || !ReadWholeNumber(w[1], 0, kMaxFrames, v)) return Fail("expected: run FRAMES");
    // Both numbers are at most kMaxFrames, so their sum cannot overflow. With 9,999,990 frames
    // already counted, `run 10` still fits and `run 11` is refused.
    if (script.totalFrames + v > kMaxFrames)
      return Fail("the script runs more than " + std::to_string(kMaxFrames) + " frames");
    script.totalFrames += v;
    // Even `run 0` ends the setup part.
    ran = true;
    SimStep s;
    s.kind = SimStep::Kind::Run;
    s.frames = v;
    return Step(s);
  }

  // One row for each command. Setup commands describe the state the run starts from, which cannot
  // change once frames have been played.
  struct Command {
    std::string_view name;
    bool setup;  // refused once the first frames have run
    bool (Parser::*read)(const Words&);
  };
  static constexpr Command kCommands[] = {
      {"seed", true, &Parser::Seed},         {"store", true, &Parser::Store},
      {"scene", true, &Parser::Scene},       {"screen", true, &Parser::Screen},
      {"safearea", true, &Parser::SafeArea}, {"dt", false, &Parser::Dt},
      {"ads", false, &Parser::Ads},          {"at", false, &Parser::At},
      {"run", false, &Parser::Run},
  };

  bool Line(std::string_view text) {
    // Cuts at the first '#', wherever it stands, so no word can contain one. This is why the
    // recorder leaves out store keys that do.
    if (size_t hash = text.find('#'); hash != std::string_view::npos) text = text.substr(0, hash);
    const Words w = Split(text);
    // An empty line or one with only a comment is accepted, though it still counts as a line.
    if (w.empty()) return true;
    const auto cmd =
        std::find_if(std::begin(kCommands), std::end(kCommands), [&](const Command& c) { return c.name == w[0]; });
    if (cmd == std::end(kCommands)) return Fail("unknown command '" + std::string(w[0]) + "'");
    if (cmd->setup && ran) return Fail(std::string("'").append(w[0]) + "' must come before the first 'run'");
    return (this->*cmd->read)(w);
  }
};

}  // namespace

bool ParseSimScript(const std::string& text, SimScript& out, SimParseError& error) {
  // Clears whatever the caller's script held. After a failure it contains what was read up to the
  // error and must not be run.
  out = SimScript{};
  Parser p{out, error};
  size_t start = 0;
  // The <= lets a text that is empty or ends in a newline yield one last empty line. For "seed
  // 1\nrun 2", the first line ends at 6, the second starts at 7 and ends at 12, the text's size,
  // where the loop breaks.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    // Accepts files with Windows line ends, whose '\r' would otherwise stick to the last word.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++p.line;
    if (line.find('\0') != std::string_view::npos) return p.Fail("the line holds a NUL byte");
    if (!p.Line(line)) return false;
    if (end == text.size()) break;
    start = end + 1;
  }
  // Has to wait until every `run` is counted, since an `at` line may stand before the run it
  // belongs to. With two `run 5` lines, frame 10 is accepted and frame 11 is not.
  for (const auto& a : out.actions) {
    if (a.frame > out.totalFrames) {
      error = {a.line, "frame " + std::to_string(a.frame) + " is never run (the script runs " +
                           std::to_string(out.totalFrames) + " frames)"};
      return false;
    }
  }
  // RunSimScript takes the actions with one forward index, so they must be in frame order. The
  // stable sort keeps actions of the same frame as written, so a `down` before an `up` stays
  // before it.
  std::stable_sort(out.actions.begin(), out.actions.end(),
                   [](const SimAction& a, const SimAction& b) { return a.frame < b.frame; });
  return true;
}

}  // namespace gloop
