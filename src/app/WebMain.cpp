// The game in a browser page: the web backend drives the frames from the page's animation
// frames. The page's address may choose the first scene (?scene=N), the seed (?seed=N), no
// rewarded videos (?noads), a session recorded for `gloop sim` to replay (?record), and frames
// that wait for the page's tests to run them, each 1/60 s long (?step). A few functions serve
// those tests: running frames, a world point's place on the page, the interface's places, the
// safe insets, the state dump of the game as it stands, and a `gloop sim` script replayed
// headlessly, as the native `gloop sim` does.
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <random>
#include <sstream>
#include <string>

#include "AllocationCounter.h"
#include "frontend/RunInPlay.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "sim/SimRecorder.h"
#include "sim/SimRunner.h"
#include "sim/SimScript.h"
#include "platform/web/WebPlatform.h"
#include "scenes/Scenes.h"

namespace {

// clang-format off
// A whole number from the page's address, or `fallback` (-1 for a flag that is present).
EM_JS(double, gloop_web_query_number, (const char* name, double fallback), {
  const v = new URLSearchParams(window.location.search).get(UTF8ToString(name));
  if (v === null) return fallback;
  if (v.length === 0) return -1;
  if (v.length > 10) return fallback;
  for (let i = 0; i < v.length; ++i)
    if (v.charCodeAt(i) < 48 || v.charCodeAt(i) > 57) return fallback;
  return Number(v);
});
// With ?record: a small control at the foot of the page that saves the session so far as a
// `gloop sim` script (gloop-session.sim), for `gloop sim` to play again on a desktop.
EM_JS(void, gloop_web_offer_recording, (), {
  const b = document.createElement('button');
  b.id = 'save-replay';
  b.textContent = 'Save replay';
  b.style.cssText = 'position:fixed;z-index:2;left:calc(8px + env(safe-area-inset-left,0px));' +
    'bottom:calc(8px + env(safe-area-inset-bottom,0px));padding:8px 14px;border:0;border-radius:16px;' +
    'background:#2a2c42;color:#cfd3ea;font:600 14px "DejaVu Sans",sans-serif;opacity:0.85;touch-action:manipulation';
  b.addEventListener('click', () => {
    const text = UTF8ToString(_gloop_web_recording());
    const a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    a.download = 'gloop-session.sim';
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  });
  document.body.appendChild(b);
});
// The page's tests wait for this: the first scene is loaded.
EM_JS(void, gloop_web_ready, (), { window.gloopReady = true; });
// clang-format on

gloop::WebPlatform* gPlatform = nullptr;
gloop::SimRecorder* gRecorder = nullptr;  // with ?record
gloop::World* gWorld = nullptr;
std::string gReply;

// One frame, and the screen kept lit while a run is in play after it.
void Frame() {
  gWorld->Frame();
  gPlatform->KeepScreenOn(gloop::RunInPlay());
}
void Frame(void*) { Frame(); }

}  // namespace

/// Runs `count` frames at once (with ?step, the only frames there are).
extern "C" EMSCRIPTEN_KEEPALIVE void gloop_web_frames(int count) {
  for (int i = 0; i < count && gWorld; ++i) Frame();
}

/// While `on`, every heap allocation writes its call stack to the console (to find one).
extern "C" EMSCRIPTEN_KEEPALIVE void gloop_web_trace_allocations(int on) { gloop::TraceThreadAllocations(on != 0); }

/// The heap allocations of the module so far (for the page's tests: a steady frame makes none).
extern "C" EMSCRIPTEN_KEEPALIVE double gloop_web_allocations() {
  return static_cast<double>(gloop::ThreadAllocations());
}

/// The heap allocations the drawing of frames has made so far (for the page's tests: a frame
/// that puts no picture on the page draws without one, in flight too).
extern "C" EMSCRIPTEN_KEEPALIVE double gloop_web_draw_allocations() {
  return static_cast<double>(gPlatform->drawAllocations());
}

/// What the game has made for the first time so far, which a frame may allocate for: the
/// objects created, the sounds made for Web Audio and the room taken for timed sequences.
extern "C" EMSCRIPTEN_KEEPALIVE double gloop_web_things_made() {
  return static_cast<double>(gWorld->objectsCreated() + gPlatform->soundsMade() + gloop::SequenceFramesMade());
}

/// The pictures, halos and texts the drawing has begun or put on the page so far.
extern "C" EMSCRIPTEN_KEEPALIVE double gloop_web_pictures_made() {
  return static_cast<double>(gPlatform->picturesMade());
}

/// Where a point is on the page, CSS pixels from the canvas's top-left, into `out` (x, y): a world
/// point through the main camera (`world` not 0), else a point of a 1080-pixel-wide portrait
/// screen (origin bottom-left, y up) scaled onto the view, as `gloop sim` scripts give them.
extern "C" EMSCRIPTEN_KEEPALIVE void gloop_web_to_page(float x, float y, int world, float* out) {
  gloop::Vec2 view{x * gPlatform->ScreenSize().x / 1080.0f, y * gPlatform->ScreenSize().x / 1080.0f};
  if (world) {
    if (gloop::Camera* cam = gWorld->mainCamera()) view = cam->WorldToScreen({x, y, 0}).xy();
  }
  const gloop::Vec2 page = gPlatform->ViewToPage(view);
  out[0] = page.x;
  out[1] = page.y;
}

/// The screen's safe-area insets as the engine has them (view pixels: left, top, right, bottom).
extern "C" EMSCRIPTEN_KEEPALIVE void gloop_web_safe_area(float* out) {
  const gloop::SafeInsets s = gPlatform->SafeArea();
  out[0] = s.left;
  out[1] = s.top;
  out[2] = s.right;
  out[3] = s.bottom;
}

/// Every interface element shown, in drawing order, as JSON: its object's path and its
/// rectangle on the page (CSS pixels from the canvas's top-left: x, y, w, h). Valid until the
/// next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* gloop_web_interface() {
  gloop::UiDrawOrder order;
  std::ostringstream out;
  out << '[';
  bool first = true;
  for (const gloop::UiRect* e : order.Elements(*gWorld)) {
    const gloop::UiRect::Rect r = e->ScreenRect(gPlatform->ScreenSize());
    const gloop::Vec2 topLeft = gPlatform->ViewToPage({r.x, r.y + r.h});
    const gloop::Vec2 bottomRight = gPlatform->ViewToPage({r.x + r.w, r.y});
    out << (first ? "" : ",") << "{\"path\":\"" << e->gameObject().Path() << "\",\"x\":" << topLeft.x
        << ",\"y\":" << topLeft.y << ",\"w\":" << bottomRight.x - topLeft.x << ",\"h\":" << bottomRight.y - topLeft.y
        << '}';
    first = false;
  }
  out << ']';
  gReply = out.str();
  return gReply.c_str();
}

/// The session recorded so far (with ?record) as a `gloop sim` script, or "" when the page does not
/// record. Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* gloop_web_recording() {
  gReply = gRecorder ? gRecorder->Script() : "";
  if (gRecorder)
    for (const std::string& w : gRecorder->warnings()) gPlatform->Log("gloop: the replay leaves out " + w);
  return gReply.c_str();
}

/// The state dump of the running game (as `gloop sim` writes one); valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* gloop_web_dump() {
  gReply = gWorld ? gloop::DumpWorld(*gWorld, {}) : "";
  return gReply.c_str();
}

/// Replays a `gloop sim` script headlessly and returns its dumps, one JSON object a line (or
/// "error: LINE: WHY"); `length` receives the byte count. Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* gloop_web_sim(const char* text, int* length) {
  gloop::SimScript script;
  gloop::SimParseError error;
  if (!gloop::ParseSimScript(text, script, error) ||
      !gloop::ValidateSimScript(script, gloop::RegisterGameScenes, error)) {
    gReply = "error: " + std::to_string(error.line) + ": " + error.message;
  } else {
    std::ostringstream dumps, remarks;
    gloop::RunSimScript(script, gloop::RegisterGameScenes, dumps, remarks);
    gReply = dumps.str();
  }
  *length = static_cast<int>(gReply.size());
  return gReply.c_str();
}

int main() {
  gloop::WebOptions options;
  options.ads = gloop_web_query_number("noads", 0) == 0;
  const bool stepped = gloop_web_query_number("step", 0) != 0;
  if (stepped) options.fixedFrameSeconds = 1.0f / 60;
  gPlatform = new gloop::WebPlatform(options);
  gPlatform->CountDrawAllocations(&gloop::ThreadAllocations);
  const double given = gloop_web_query_number("seed", -2);
  const uint32_t seed = given >= 0 && given <= 4294967295.0 ? static_cast<uint32_t>(given) : std::random_device{}();
  gWorld = new gloop::World(*gPlatform, seed);
  gloop::RegisterGameScenes(gWorld->scenes());
  int scene = static_cast<int>(gloop_web_query_number("scene", gloop::kLogoScene));
  if (!gWorld->scenes().Find(scene)) {
    gPlatform->Log("gloop: there is no scene " + std::to_string(scene) + "; starting at the logo");
    scene = gloop::kLogoScene;
  }
  if (gloop_web_query_number("record", 0) != 0) {
    // How the session began, before the first scene reads the store.
    gRecorder = new gloop::SimRecorder(
        gloop::SimRecorder::Start{seed, gWorld->store().All(), scene, gPlatform->ScreenSize(), options.ads,
                                  gPlatform->SafeArea()});
    gPlatform->SetRecorder(gRecorder);
    gloop_web_offer_recording();
  }
  gWorld->LoadSceneNow(scene);
  // The backend and the world live as long as the page.
  gloop_web_ready();
  if (stepped) {
    gPlatform->Started();
    return 0;
  }
  // The first frame is asked for, drawn small; the pictures of the frames after it are made once
  // it is on the screen.
  gPlatform->StartSmall();
  emscripten_set_main_loop_arg(Frame, nullptr, 0, false);
  return 0;
}
