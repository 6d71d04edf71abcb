// `gloop` without `sim`: the game in a window, or a screenshot of a scene rendered offscreen.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/Commands.h"
#include "app/Files.h"
#include "platform/Camera.h"
#include "platform/FloatText.h"
#include "platform/Store.h"
#include "platform/StoreFormat.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "platform/sdl/PngWriter.h"
#include "platform/sdl/SdlPlatform.h"
#include "scenes/Scenes.h"
#include "sim/SimRecorder.h"
#include "sim/SimRunner.h"
#include "sim/SimScript.h"

namespace gloop {

namespace {

const char* kHelp = R"(usage: gloop [--data-dir DIR] [--font FILE] [--size WxH] [--scene N] [--no-ads]
             [--seed N] [--record FILE]
       gloop --screenshot FILE.png [--scene N] [--frames K] [--store KEY=VALUE ...]
             [--touch FRAME down X Y | --touch FRAME move X Y | --touch FRAME up ...]
             [--script FILE] [--seed N] [--size WxH] [--data-dir DIR] [--font FILE]

Without --screenshot: opens the game in a window (540 x 960 by default, resizable; F11
toggles full screen). The left mouse button is a finger. --frames K closes it after K
frames. The player's store lives in --data-dir, else GLOOP_DATA_DIR, else the per-user
data folder. --record FILE writes the session as a `gloop sim` script (the seed, the
store as it was at the start, the scene, the view's size, every touch and the measured
duration of every frame): `gloop sim FILE` plays it again to the same state.

With --screenshot: renders K frames (default 60) of scene N (default 0, the logo) with no window,
each 1/60 s long, and writes the last one as a PNG of --size (540 x 960 by default; the
view fills any shape from 9:21 to 3:4, and a taller or wider picture gets dark bands). The store is kept in memory unless
--data-dir is given; --store sets values before the scene loads. Touches are given in the
pixels of a 1080 x 1920 portrait screen (origin bottom-left, y up; scaled by the picture's
width over 1080, so they touch the same world points on a taller or wider picture), or as
'world X Y' for a point of the game's world. --script reads the touches, seed, store
and first scene of a `gloop sim` script (see `gloop sim --help`); its `run` lines give the
number of frames when --frames is not set.

A rewarded video is simulated in the window: a panel with a 5 s countdown and a close
control in its top-right corner; closed before the end it is skipped, after it finished.
--no-ads: no video is ever ready.

The text is set in DejaVu Sans; GLOOP_FONT or --font points to another font file.
)";

int Usage() {
  std::fputs(kHelp, stderr);
  return 2;
}

// The command line after parsing. The `...Set` flags and the zero in `frames` mark what the user
// left open, so that a script or a default can fill it in later.
struct Options {
  std::string screenshot, dataDir, font, script, record;
  int scene = kLogoScene;
  bool sceneSet = false;
  // Zero means not given: a screenshot then takes the script's length or 60 frames, and a window
  // stays open until it is closed.
  long long frames = 0;
  uint32_t seed = 0;
  bool seedSet = false;
  bool noAds = false;
  int width = 540, height = 960;
  // Kept in order and with duplicates. The values are set one after another, so the last one for a
  // key wins.
  std::vector<std::pair<std::string, int32_t>> store;
  std::vector<SimAction> touches;
};

// --size WIDTHxHEIGHT, each from 16 to 8192 pixels; 0, or the exit code.
int ReadSize(std::string_view text, Options& o) {
  // Splits at the first x: `540x960` gives 540 and 960. Width and height are stored only after
  // both have passed.
  const size_t x = text.find('x');
  int64_t w = 0, h = 0;
  if (x == std::string_view::npos || !ReadWholeNumber(text.substr(0, x), 16, 8192, w) ||
      !ReadWholeNumber(text.substr(x + 1), 16, 8192, h)) {
    std::fprintf(stderr, "gloop: --size wants WIDTHxHEIGHT, e.g. 540x960\n");
    return 2;
  }
  o.width = static_cast<int>(w);
  o.height = static_cast<int>(h);
  return 0;
}

// --store KEY=VALUE, a key the store takes and a whole number; 0, or the exit code.
int ReadStoreValue(const std::string& kv, Options& o) {
  // Splits at the last equals sign, so one inside the key stays with the key: `a=b=5` is key `a=b`
  // and value 5. Whether such a key is allowed is for StoreKeyProblem to say.
  size_t eq = kv.rfind('=');
  int64_t v = 0;
  if (eq == std::string::npos || eq == 0 || !ReadWholeNumber(kv.substr(eq + 1), INT32_MIN, INT32_MAX, v)) {
    std::fprintf(stderr, "gloop: --store wants KEY=VALUE with a whole number, not '%s'\n", kv.c_str());
    return 2;
  }
  if (auto why = StoreKeyProblem(kv.substr(0, eq))) {
    std::fprintf(stderr, "gloop: --store key '%s' %s\n", kv.substr(0, eq).c_str(), why->c_str());
    return 2;
  }
  o.store.emplace_back(kv.substr(0, eq), static_cast<int32_t>(v));
  return 0;
}

// --touch FRAME up | FRAME down|move [world] X Y, with `i` on its FRAME and left on its last
// word; 0, or the exit code.
int ReadTouch(int argc, char** argv, int& i, int64_t frame, Options& o) {
  // True when `n` more words follow the one `i` stands on. Every read of argv further on relies on
  // it, or on the caller having checked that a word follows FRAME.
  auto need = [&](int n) { return i + n < argc; };
  SimAction t;
  t.frame = frame;
  std::string kind = argv[i + 1];
  ++i;
  if (kind == "up") {
    t.kind = SimAction::Kind::Up;
  } else if ((kind == "down" || kind == "move") && need(2)) {
    t.kind = kind == "down" ? SimAction::Kind::Down : SimAction::Kind::Move;
    std::string x = argv[i + 1];
    // The extra word moves X and Y one place along, hence the check for three words. In `30 down
    // world 1 2`, `i` moves from `down` to `world`, and X and Y are again the next two words.
    if (x == "world" && need(3)) {
      t.world = true;
      ++i;
      x = argv[i + 1];
    }
    if (!ReadNumber(x, t.point.x) || !ReadNumber(argv[i + 2], t.point.y)) {
      std::fprintf(stderr, "gloop: --touch %s wants X Y\n", kind.c_str());
      return 2;
    }
    // Leaves `i` on Y, so the loop in ParseOptions goes on with the next option.
    i += 2;
  } else {
    std::fprintf(stderr, "gloop: --touch wants FRAME down X Y, FRAME move X Y or FRAME up\n");
    return 2;
  }
  // Added in command line order; sorting by frame waits until the script's touches have joined
  // them.
  o.touches.push_back(t);
  return 0;
}

// Parses the command line; returns 0 to go on, or the exit code.
int ParseOptions(int argc, char** argv, Options& o) {
  auto need = [&](int i, int n) { return i + n < argc; };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    int64_t v = 0;
    int rc = 0;
    if (a == "--help" || a == "-h") {
      std::fputs(kHelp, stdout);
      // Not an exit code: RunGameCommand turns -1 into 0, since a plain 0 from here means go on.
      return -1;
    } else if (a == "--screenshot" && need(i, 1)) {
      o.screenshot = argv[++i];
    } else if (a == "--no-ads") {
      o.noAds = true;
    } else if (a == "--data-dir" && need(i, 1)) {
      o.dataDir = argv[++i];
    } else if (a == "--font" && need(i, 1)) {
      o.font = argv[++i];
    } else if (a == "--record" && need(i, 1)) {
      o.record = argv[++i];
    } else if (a == "--script" && need(i, 1)) {
      o.script = argv[++i];
    } else if (a == "--scene" && need(i, 1) && ReadWholeNumber(argv[i + 1], 0, 1000, v)) {
      // The number is read as part of the condition and `i` moves only once it fits. A value out
      // of range therefore falls through to the last branch and is reported as an unknown or
      // incomplete option.
      o.scene = static_cast<int>(v);
      o.sceneSet = true;
      ++i;
    } else if (a == "--frames" && need(i, 1) && ReadWholeNumber(argv[i + 1], 1, 1000000, v)) {
      o.frames = v;
      ++i;
    } else if (a == "--seed" && need(i, 1) && ReadWholeNumber(argv[i + 1], 0, 4294967295LL, v)) {
      o.seed = static_cast<uint32_t>(v);
      o.seedSet = true;
      ++i;
    } else if (a == "--size" && need(i, 1)) {
      rc = ReadSize(argv[++i], o);
    } else if (a == "--store" && need(i, 1)) {
      rc = ReadStoreValue(argv[++i], o);
    } else if (a == "--touch" && need(i, 2) && ReadWholeNumber(argv[i + 1], 1, 1000000, v)) {
      ++i;
      rc = ReadTouch(argc, argv, i, v, o);
    } else {
      std::fprintf(stderr, "gloop: unknown or incomplete option %s\n", a.c_str());
      return Usage();
    }
    // The helpers have already printed their message, so their code is passed on without the help
    // text.
    if (rc != 0) return rc;
  }
  return 0;
}

// Reads the touches, seed, store and scene of a sim script into the options.
int ReadScript(Options& o) {
  // Must run after ParseOptions, because what the command line set wins over the script. An
  // unreadable file gives 1, a script that does not parse gives 2 with its line.
  std::string text, why;
  if (!ReadInputFile(o.script, kMaxScriptBytes, text, why)) {
    std::fprintf(stderr, "gloop: cannot read %s: %s\n", o.script.c_str(), why.c_str());
    return 1;
  }
  SimScript script;
  SimParseError error;
  if (!ParseSimScript(text, script, error)) {
    std::fprintf(stderr, "%s:%d: %s\n", o.script.c_str(), error.line, error.message.c_str());
    return 2;
  }
  // The script's seed is used only when --seed is absent. From here on the seed counts as set
  // either way, which keeps RunScreenshot from falling back to 1.
  if (!o.seedSet) o.seed = script.seed;
  o.seedSet = true;
  if (!o.sceneSet && script.scene) o.scene = *script.scene;
  std::vector<std::pair<std::string, int32_t>> store(script.store.begin(), script.store.end());
  // The script's values go first and those of --store after them. With `Gems` 5 in the script and
  // `--store Gems=9`, both are set in turn and 9 remains.
  store.insert(store.end(), o.store.begin(), o.store.end());
  o.store = std::move(store);
  if (o.frames == 0) o.frames = script.totalFrames;
  // Only input is carried over; other kinds of action in the script have no part in a screenshot.
  // These land after the touches of the command line.
  for (const SimAction& a : script.actions)
    if (a.kind == SimAction::Kind::Down || a.kind == SimAction::Kind::Move || a.kind == SimAction::Kind::Up ||
        a.kind == SimAction::Kind::Press)
      o.touches.push_back(a);
  return 0;
}

// Hands a scripted touch to the backend, which queues it as a player's touch would be.
void PushTouch(const SimAction& a, World& world, SdlPlatform& platform) {
  // A control named by the script is pressed as `gloop sim` presses it, wherever the screen's
  // shape puts it.
  if (a.kind == SimAction::Kind::Press) {
    // A missing control and one that refuses the press get the same message, and the run goes on,
    // so the picture is still written.
    if (UiButton* b = FindControl(world, a.control); !b || !b->Press())
      std::fprintf(stderr, "gloop: frame %lld: control '%s' is not on screen or not interactable\n",
                   static_cast<long long>(a.frame), a.control.c_str());
    return;
  }
  // The view is as wide as the headless screen's and its bottom edge is the same, so a uniform
  // scale from the bottom-left corner lands on the world point the touch has in `gloop sim`.
  const float k = platform.ScreenSize().x / 1080.0f;
  // On a screen 540 wide the factor is 0.5, so the point 540, 960 becomes 270, 480. The height
  // plays no part in it.
  Vec2 p{a.point.x * k, a.point.y * k};
  if (a.world) {
    // Converted with the camera as it stands just before the touch's frame, so the same world
    // point can fall on different pixels as the camera moves.
    if (Camera* cam = world.mainCamera()) p = cam->WorldToScreen({a.point.x, a.point.y, 0}).xy();
  }
  using Phase = SdlPlatform::TouchPhase;
  const Phase phase = a.kind == SimAction::Kind::Up     ? Phase::Up
                      : a.kind == SimAction::Kind::Down ? Phase::Down
                                                        : Phase::Move;
  platform.InjectTouch(phase, p);
}

// Sets up a platform with no window or sound, plays the frames at a fixed step with the touches
// fed in, and saves the last picture. The steps build on each other: the script is merged first,
// then come the store values, then the scene, then the frames.
int RunScreenshot(Options& o) {
  if (!o.script.empty())
    if (int rc = ReadScript(o)) return rc;
  // Reached with zero when neither --frames nor the script gave a length.
  if (o.frames <= 0) o.frames = 60;
  SdlOptions so;
  so.windowed = false;
  so.audio = false;
  so.width = o.width;
  so.height = o.height;
  so.fontPath = o.font;
  so.dataDir = o.dataDir;
  // Without --data-dir nothing is read from or written to a player's store.
  so.memoryStore = o.dataDir.empty();
  // A fixed step instead of measured time, so frame 60 is one second of play on a slow machine as
  // on a fast one.
  so.fixedFrameSeconds = 1.0f / 60.0f;
  so.ads = !o.noAds;
  SdlPlatform platform(so);
  if (!platform.ok()) {
    std::fprintf(stderr, "gloop: cannot render offscreen (%s)\n", platform.error().c_str());
    return 1;
  }
  // Seed 1 when none was given, where the window draws a random one, so that repeating a command
  // repeats its picture. The world is declared after the platform it uses and is therefore
  // destroyed before it.
  World world(platform, o.seedSet ? o.seed : 1);
  RegisterGameScenes(world.scenes());
  // Must come before the scene loads, so that the scene finds these values when it starts.
  for (const auto& [k, v] : o.store) world.store().SetInt(k, v);
  if (!world.LoadSceneNow(o.scene)) {
    std::fprintf(stderr, "gloop: there is no scene %d\n", o.scene);
    return 2;
  }
  // Stable, because the order within a frame matters: a down and an up on the same frame must not
  // change places.
  std::stable_sort(o.touches.begin(), o.touches.end(),
                   [](const SimAction& a, const SimAction& b) { return a.frame < b.frame; });
  size_t next = 0;
  for (long long f = 1; f <= o.frames; ++f) {
    // `next` only moves forward and stops at the first touch that is not due, which is why the
    // list must be sorted. Touches go in before the frame runs, so the frame sees them. Those
    // later than the last frame are never sent.
    for (; next < o.touches.size() && o.touches[next].frame == f; ++next) PushTouch(o.touches[next], world, platform);
    // Has to be asked for before the frame it concerns; after the last Frame() there would be
    // nothing left to capture.
    if (f == o.frames) platform.CaptureNextFrame();
    world.Frame();
  }
  const PixelImage& img = platform.lastFrame();
  // An empty picture means the capture failed, and it is caught before the writer is handed its
  // data.
  if (img.rgba.empty()) {
    std::fprintf(stderr, "gloop: the frame could not be read back\n");
    return 1;
  }
  // The last argument is the length of a row in bytes, at four bytes a pixel: 2160 for a picture
  // 540 wide.
  if (!PngWriter::Write(o.screenshot, img.width, img.height, img.rgba.data(), img.width * 4)) {
    std::fprintf(stderr, "gloop: cannot write %s\n", o.screenshot.c_str());
    return 1;
  }
  return 0;
}

// With GLOOP_T0_NS set to the launch time (ns of the realtime clock, e.g. `date +%s%N`), says
// how long `what` took to reach the screen.
void ReportPresented(const char* what) {
  const char* t0 = std::getenv("GLOOP_T0_NS");
  int64_t launched = 0;
  // Says nothing when the variable is missing or is not a whole number, so ordinary runs print no
  // timing.
  if (!t0 || !ReadWholeNumber(t0, 0, INT64_MAX, launched)) return;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // Both times are in nanoseconds and the result in milliseconds: launched at 100 s and shown at
  // 100.25 s leaves 250000000 ns, printed as 250.0 ms.
  double ms = (static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec) - static_cast<double>(launched)) / 1e6;
  std::fprintf(stderr, "%s presented after %.1f ms\n", what, ms);
}

// Plays in a window until the player quits or --frames runs out. When recording, the session is
// gathered in memory and written to the file after the last frame.
int RunWindow(const Options& o) {
  SdlOptions so;
  so.width = o.width;
  so.height = o.height;
  so.fontPath = o.font;
  so.dataDir = o.dataDir;
  so.ads = !o.noAds;
  SdlPlatform platform(so);
  if (!platform.ok()) {
    std::fprintf(stderr,
                 "gloop: no window can open here (%s).\n"
                 "The game runs headlessly with: gloop sim SCRIPT   (see: gloop sim --help)\n",
                 platform.error().c_str());
    return 1;
  }
  std::ofstream record;
  if (!o.record.empty()) {
    // Opened before the session, so a path that cannot be written says so before any play.
    record.open(o.record, std::ios::binary | std::ios::trunc);
    if (!record) {
      std::fprintf(stderr, "gloop: cannot write %s\n", o.record.c_str());
      return 1;
    }
  }
  // Drawn once and kept, because the world and the recording must share the same number for a
  // replay to match.
  const uint32_t seed = o.seedSet ? o.seed : std::random_device{}();
  World world(platform, seed);
  RegisterGameScenes(world.scenes());
  std::unique_ptr<SimRecorder> recorder;
  if (record.is_open()) {
    // Built before the scene loads, so the recording holds the store as it was before the scene
    // could change it. `o.scene` and `so.ads` are the values this session really uses.
    recorder = std::make_unique<SimRecorder>(
        SimRecorder::Start{seed, world.store().All(), o.scene, platform.ScreenSize(), so.ads});
    platform.SetRecorder(recorder.get());
  }
  // Only logged: the window stays open and its frames run, while a screenshot of a missing scene
  // ends with exit code 2.
  if (!world.LoadSceneNow(o.scene)) platform.Log("gloop: there is no scene " + std::to_string(o.scene) + " yet");
  // The window's first frame is the scene's background; the scene's own first frame follows.
  if (platform.backgroundShown()) ReportPresented("first frame");
  // --frames K closes the window after K frames (start-up measurements, smoke runs).
  for (long long f = 1; !platform.quitRequested() && (o.frames == 0 || f <= o.frames); ++f) {
    world.Frame();
    // If the background was shown, it has been reported as the first frame already and this is the
    // scene's own. Otherwise this is the first thing on the screen.
    if (f == 1) ReportPresented(platform.backgroundShown() ? "first scene frame" : "first frame");
  }
  if (recorder) {
    // Detached before the script is taken, so the platform no longer holds a pointer to a recorder
    // that is destroyed before it.
    platform.SetRecorder(nullptr);
    for (const std::string& w : recorder->warnings()) std::fprintf(stderr, "gloop: --record: %s\n", w.c_str());
    record << recorder->Script();
    // Closing pushes out what is still buffered, so the test after it also catches a write that
    // failed late.
    record.close();
    if (!record) {
      std::fprintf(stderr, "gloop: cannot write %s\n", o.record.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace

// Chooses between the window and the screenshot by whether --screenshot was given. Option mixes
// that make no sense are refused with 2 before any platform is created.
int RunGameCommand(int argc, char** argv) {
  Options o;
  int rc = ParseOptions(argc, argv, o);
  if (rc == -1) return 0;
  if (rc != 0) return rc;
  // The window reads none of these three, so they are refused rather than silently ignored.
  if (o.screenshot.empty() && (!o.script.empty() || !o.touches.empty() || !o.store.empty())) {
    std::fprintf(stderr, "gloop: --script, --touch and --store go with --screenshot\n");
    return 2;
  }
  if (!o.screenshot.empty() && !o.record.empty()) {
    std::fprintf(stderr, "gloop: --record goes with the window, not --screenshot\n");
    return 2;
  }
  return o.screenshot.empty() ? RunWindow(o) : RunScreenshot(o);
}

}  // namespace gloop
