#include "platform/web/WebPlatform.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/World.h"

namespace gloop {

namespace {

WebPlatform* gPlatform = nullptr;  // the page's one backend, for the page's events

// clang-format off
// Sizes the canvas's pixels to its place on the page at the device's pixel ratio, so it is crisp;
// returns its size in pixels, the ratio, and the page's safe-area insets (a notch, rounded
// corners, a home indicator) as canvas pixels from its left, top, right and bottom edges. The
// insets are read off an invisible element placed and padded by env(safe-area-inset-*), the one
// place the browser tells them. It runs every frame, so what it measured is kept: a frame that
// finds the canvas, the page, the insets and the ratio as they were (whole CSS pixels, read
// without making an object) measures nothing again and leaves nothing for the collector.
EM_JS(void, gloop_web_fit_canvas, (const char* selector, int* size, float* ratio, float* insets), {
  let f = Module.gloopFit;
  if (!f) {
    const probe = document.createElement('div');
    probe.setAttribute('aria-hidden', 'true');
    probe.style.cssText = 'position:fixed;left:env(safe-area-inset-left,0px);top:env(safe-area-inset-top,0px);' +
      'width:0;height:0;visibility:hidden;pointer-events:none;' +
      'padding:0 env(safe-area-inset-right,0px) env(safe-area-inset-bottom,0px) 0';
    document.body.appendChild(probe);
    f = Module.gloopFit = { canvas: document.querySelector(UTF8ToString(selector)), probe: probe, stale: true,
                            seen: new Float64Array(9), w: 1, h: 1, edges: new Float64Array(4), see: null };
    // Whether the i-th of what is watched changed, noting it.
    f.see = (i, v) => {
      if (f.seen[i] === v) return 0;
      f.seen[i] = v;
      return 1;
    };
    // A size that moves by less than a whole CSS pixel still comes with a resize.
    window.addEventListener('resize', () => { f.stale = true; });
  }
  const c = f.canvas, root = document.documentElement, p = f.probe, see = f.see;
  const dpr = window.devicePixelRatio || 1;
  // Every one is noted (no short cut), so the next frame compares against this one's.
  const moved = see(0, dpr) | see(1, c.clientWidth) | see(2, c.clientHeight) | see(3, root.clientWidth) |
                see(4, root.clientHeight) | see(5, p.offsetLeft) | see(6, p.offsetTop) | see(7, p.offsetWidth) |
                see(8, p.offsetHeight);
  if (moved || f.stale) {
    f.stale = false;
    const r = c.getBoundingClientRect();
    f.w = Math.max(1, Math.round(r.width * dpr));
    f.h = Math.max(1, Math.round(r.height * dpr));
    const cs = getComputedStyle(p), vw = root.clientWidth, vh = root.clientHeight;
    // From the page's edges to the canvas's: the canvas fills the page, but measure where it is.
    const e = f.edges;
    e[0] = parseFloat(cs.left) - r.left;
    e[1] = parseFloat(cs.top) - r.top;
    e[2] = parseFloat(cs.paddingRight) - (vw - r.right);
    e[3] = parseFloat(cs.paddingBottom) - (vh - r.bottom);
    for (let i = 0; i < 4; ++i) e[i] = Math.max(0, (e[i] || 0) * dpr);
  }
  // The first frame's small drawing may have sized the pixels down since.
  if (c.width !== f.w) c.width = f.w;
  if (c.height !== f.h) c.height = f.h;
  HEAP32[size >> 2] = f.w;
  HEAP32[(size >> 2) + 1] = f.h;
  HEAPF32[ratio >> 2] = dpr;
  for (let i = 0; i < 4; ++i) HEAPF32[(insets >> 2) + i] = f.edges[i];
});

// Web Audio: one context, a master gain for the listener's volume. A browser lets a page play
// sound only after the player touches it, and making the context costs tens of milliseconds, so
// it is made at the first touch (or click, or key), not as the game starts. Every later touch
// wakes it again if something took it away (a call, another app playing): the next touch
// brings the game's sound back.
EM_JS(void, gloop_web_audio_open, (), {
  const AC = window.AudioContext || window.webkitAudioContext;
  const a = { ctx: null, master: null, volume: 1, waking: false, clips: [null] };
  Module.gloopAudio = a;
  if (!AC) return;
  const wake = () => {
    if (!a.ctx) {
      try {
        a.ctx = new AC();
        a.master = a.ctx.createGain();
        a.master.gain.value = a.volume;
        a.master.connect(a.ctx.destination);
      } catch (e) {
        a.ctx = null;
        return;
      }
    }
    if (a.ctx.state === 'running' || a.ctx.state === 'closed') return;
    // Sounds of the touch that wakes it play as it starts; a context left asleep plays none,
    // so none pile up to play at once when it wakes.
    a.waking = true;
    const done = () => { a.waking = false; };
    const p = a.ctx.resume();
    if (p && p.then) p.then(done, done); else done();
  };
  ['touchstart', 'touchend', 'mousedown', 'keydown'].forEach((t) => window.addEventListener(t, wake, true));
});

// A clip's samples, kept until the context that plays them exists; returns its id.
EM_JS(int, gloop_web_audio_clip, (const float* samples, int count, int rate), {
  const a = Module.gloopAudio;
  if (count <= 0) return 0;
  a.clips.push({ samples: HEAPF32.slice(samples >> 2, (samples >> 2) + count), rate: rate, buffer: null });
  return a.clips.length - 1;
});

EM_JS(void, gloop_web_audio_play, (int id, float pitch, float volume), {
  const a = Module.gloopAudio;
  const clip = a.clips[id];
  if (!a.ctx || !clip || !(a.ctx.state === 'running' || a.waking)) return;
  if (!clip.buffer) {
    clip.buffer = a.ctx.createBuffer(1, clip.samples.length, clip.rate);
    clip.buffer.getChannelData(0).set(clip.samples);
  }
  const src = a.ctx.createBufferSource();
  src.buffer = clip.buffer;
  src.playbackRate.value = pitch > 0 ? pitch : 1;
  const gain = a.ctx.createGain();
  gain.gain.value = Math.max(0, volume);
  src.connect(gain);
  gain.connect(a.master);
  src.start();
});

EM_JS(void, gloop_web_audio_volume, (float volume), {
  const a = Module.gloopAudio;
  a.volume = Math.max(0, volume);
  if (a.master) a.master.gain.value = a.volume;
});

EM_JS(void, gloop_web_vibrate, (int ms), {
  if (navigator.vibrate) navigator.vibrate(ms);
});

EM_JS(void, gloop_web_vibrate_pattern, (const int32_t* steps, int count), {
  if (navigator.vibrate) navigator.vibrate(Array.from(HEAP32.subarray(steps >> 2, (steps >> 2) + count)));
});

EM_JS(void, gloop_web_open_tab, (const char* url), {
  window.open(UTF8ToString(url), '_blank', 'noopener');
});

EM_JS(void, gloop_web_log, (const char* line), {
  console.log(UTF8ToString(line));
});

// The Screen Wake Lock, held while `want` is set and the page is shown. The browser lets go of
// it when the page is hidden; it is taken again when the page comes back still wanting it.
EM_JS(void, gloop_web_wake_lock, (int want), {
  let w = Module.gloopWake;
  if (!w) {
    w = Module.gloopWake = { want: false, lock: null, asking: false };
    w.sync = () => {
      if (!navigator.wakeLock) return;
      const hold = w.want && document.visibilityState === 'visible';
      if (hold && !w.lock && !w.asking) {
        w.asking = true;
        navigator.wakeLock.request('screen').then((lock) => {
          w.asking = false;
          w.lock = lock;
          lock.addEventListener('release', () => { if (w.lock === lock) w.lock = null; });
          w.sync();  // the game may have stopped wanting it meanwhile
        }, () => { w.asking = false; });
      } else if (!hold && w.lock) {
        const lock = w.lock;
        w.lock = null;
        lock.release().catch(() => {});
      }
    };
    document.addEventListener('visibilitychange', w.sync);
  }
  w.want = want !== 0;
  w.sync();
});

// A phone's browser shows its own bars around the page: the first touch asks for the whole
// screen (a browser allows it only in answer to a touch), in portrait where it can be held,
// unless the page already runs as an installed app. A mouse never does: a desktop window stays.
EM_JS(void, gloop_web_watch_fullscreen, (), {
  const app = window.matchMedia('(display-mode: standalone), (display-mode: fullscreen)').matches ||
              navigator.standalone === true;
  const el = document.documentElement;
  if (app || !el.requestFullscreen) return;
  const ask = () => {
    window.removeEventListener('touchend', ask, true);
    if (document.fullscreenElement) return;
    el.requestFullscreen({ navigationUI: 'hide' })
      .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('portrait'))
      .catch(() => {});
  };
  window.addEventListener('touchend', ask, true);
});

// A page cannot send the browser away, so the game rests in its own page instead: a screen over
// the canvas that says so, with a control to come back, the game told it is away meanwhile.
EM_JS(void, gloop_web_rest, (), {
  let rest = document.getElementById('rest');
  if (!rest) {
    rest = document.createElement('div');
    rest.id = 'rest';
    rest.style.cssText = 'position:fixed;inset:0;display:flex;flex-direction:column;align-items:center;' +
      'justify-content:center;gap:28px;background:#131521;color:#eef0ff;z-index:10;' +
      'font:700 28px "DejaVu Sans",sans-serif;touch-action:none;';
    const words = document.createElement('div');
    words.textContent = 'See you later';
    const back = document.createElement('button');
    back.id = 'rest-back';
    back.textContent = "I'm back!";
    back.style.cssText = 'font:700 22px "DejaVu Sans",sans-serif;color:#0d2b0f;background:#66e061;border:0;' +
      'border-radius:32px;padding:16px 40px;cursor:pointer;';
    back.addEventListener('click', () => {
      rest.style.display = 'none';
      _gloop_web_rest_over();
    });
    rest.append(words, back);
    document.body.append(rest);
  }
  rest.style.display = 'flex';
});

// Makes the pictures of the frames after the first in a task of its own, once the first frame
// has been handed to the screen: a message to the page itself, which waits for no timer.
EM_JS(void, gloop_web_prepare_later, (), {
  let ch = Module.gloopPrepare;
  if (!ch) {
    ch = Module.gloopPrepare = new MessageChannel();
    ch.port1.onmessage = () => _gloop_web_prepare();
  }
  ch.port2.postMessage(0);
});

// Sizes the canvas's pixels to one a CSS pixel for the first frame (a ninth as many at a
// phone's ratio of 3); returns that size. The page stretches them over the canvas's place: a
// flat colour, or a picture faded almost out, looks the same at any size, and the browser copies
// a ninth of the pixels out to the screen. The next frame sizes it back.
EM_JS(void, gloop_web_small_canvas, (const char* selector, float ratio, int* size), {
  const c = document.querySelector(UTF8ToString(selector));
  const w = Math.max(1, Math.round(c.width / ratio)), h = Math.max(1, Math.round(c.height / ratio));
  if (c.width !== w) c.width = w;
  if (c.height !== h) c.height = h;
  HEAP32[size >> 2] = w;
  HEAP32[(size >> 2) + 1] = h;
});

// The page's own start goes on once the game's frames run (its font, its offline copy), so
// nothing of it shares the time before them.
EM_JS(void, gloop_web_started, (), {
  if (Module.gloopStarted) Module.gloopStarted();
});

// pagehide has no html5.h callback; it reaches the backend through the same routine.
EM_JS(void, gloop_web_watch_pagehide, (), {
  window.addEventListener('pagehide', () => _gloop_web_page_hidden());
});

// Every finger on the canvas, and the mouse as one more, in CSS pixels from the canvas's corner
// (fractions kept: html5.h rounds them to whole CSS pixels, three device pixels on some phones).
// Phase 0 down, 1 move, 2 up. Touches are taken whole, so the page neither scrolls nor zooms and
// the browser makes no mouse events of them.
EM_JS(void, gloop_web_watch_pointers, (const char* selector), {
  const c = document.querySelector(UTF8ToString(selector));
  const at = (phase, id, x, y) => {
    const r = c.getBoundingClientRect();
    _gloop_web_touch(phase, id, x - r.left, y - r.top);
  };
  const touch = (phase) => (e) => {
    e.preventDefault();
    for (const t of e.changedTouches) at(phase, t.identifier, t.clientX, t.clientY);
  };
  c.addEventListener('touchstart', touch(0), { passive: false });
  c.addEventListener('touchmove', touch(1), { passive: false });
  c.addEventListener('touchend', touch(2), { passive: false });
  c.addEventListener('touchcancel', touch(2), { passive: false });
  let held = false;
  c.addEventListener('mousedown', (e) => {
    if (e.button !== 0) return;
    held = true;
    at(0, -1, e.clientX, e.clientY);
  });
  window.addEventListener('mousemove', (e) => { if (held) at(1, -1, e.clientX, e.clientY); });
  window.addEventListener('mouseup', (e) => {
    if (e.button !== 0 || !held) return;
    held = false;
    at(2, -1, e.clientX, e.clientY);
  });
});
// clang-format on

bool IsWebAddress(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  if (gPlatform) gPlatform->Foreground(e->hidden != 0);
  return EM_FALSE;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void gloop_web_page_hidden() {
  if (gPlatform) gPlatform->Foreground(true);
}

extern "C" EMSCRIPTEN_KEEPALIVE void gloop_web_prepare() {
  if (gPlatform) gPlatform->MakeFirstPictures();
}

// The player came back from the rest screen.
extern "C" EMSCRIPTEN_KEEPALIVE void gloop_web_rest_over() {
  if (gPlatform) gPlatform->Foreground(false);
}

extern "C" EMSCRIPTEN_KEEPALIVE void gloop_web_touch(int phase, double finger, float cssX, float cssY) {
  if (!gPlatform) return;
  using Phase = WebPlatform::Phase;
  gPlatform->PageTouch(phase == 0   ? Phase::Down
                       : phase == 1 ? Phase::Move
                                    : Phase::Up,
                       static_cast<int64_t>(finger), cssX, cssY);
}

WebPlatform::WebPlatform(WebOptions options)
    : options_(std::move(options)),
      drawer_(options_.canvas),
      store_([this](const std::string& line) { Log(line); }),
      bank_(kSampleRate) {
  gPlatform = this;
  gloop_web_watch_pointers(options_.canvas.c_str());
  emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, OnVisibility);
  gloop_web_watch_pagehide();
  gloop_web_watch_fullscreen();
  gloop_web_audio_open();
  UpdateView();
}

WebPlatform::~WebPlatform() {
  if (gPlatform == this) gPlatform = nullptr;
}

void WebPlatform::OnSceneLoaded(int) {
  if (world_) bank_.Use(world_->scenes().sounds());
}

void WebPlatform::MakeFirstPictures() {
  if (start_ != Start::Making || !world_) return;
  start_ = Start::Running;
  // The canvas back at its own size, the pictures its frames draw made at that size and its
  // pixels made, for the next frame: the small one stays on the screen until then.
  UpdateView();
  drawer_.Prepare(*world_, view_.w, view_.h);
  drawer_.MakeQueued();
  drawer_.MakePixels();
  Started();
}

void WebPlatform::Started() { gloop_web_started(); }

void WebPlatform::UpdateView() {
  int size[2] = {1, 1};
  float edges[4] = {0, 0, 0, 0};  // canvas pixels: left, top, right, bottom
  gloop_web_fit_canvas(options_.canvas.c_str(), size, &pixelRatio_, edges);
  const Camera::ScreenFit f = Camera::FitScreen(size[0], size[1]);
  view_ = {f.x, size[1] - f.y - f.h, f.w, f.h};
  safe_ = SafeInsetsOfView(view_, size[0], size[1], edges);
}

SafeInsets WebPlatform::SafeInsetsOfView(const ViewRect& view, int canvasW, int canvasH, const float edges[4]) {
  // The view may be banded inside the canvas: only what of each inset reaches into it counts.
  const auto part = [](float inset, int bandWidth, int viewSize) {
    return std::clamp(inset - static_cast<float>(bandWidth), 0.0f, static_cast<float>(viewSize));
  };
  return {part(edges[0], view.x, view.w), part(edges[1], view.y, view.h),
          part(edges[2], canvasW - view.x - view.w, view.w), part(edges[3], canvasH - view.y - view.h, view.h)};
}

float WebPlatform::BeginFrame() {
  // A video closed in the last frame's events reports now, at the start of a frame.
  video_.DeliverResult();
  UpdateView();
  const float dt = MeasureFrame();
  video_.Advance(dt);
  if (recorder_ && world_) recorder_->FrameBegins(world_->time().frameCount + 1, dt, ScreenSize());
  return dt;
}

float WebPlatform::MeasureFrame() {
  if (options_.fixedFrameSeconds > 0) return options_.fixedFrameSeconds;
  const double now = emscripten_get_now();
  const float dt = lastFrameMs_ == 0 ? 1.0f / 60 : static_cast<float>((now - lastFrameMs_) / 1000.0);
  lastFrameMs_ = now;
  // A long stall (a tab in the background) counts as a quarter second at most.
  return std::clamp(dt, 0.0f, 0.25f);
}

Vec2 WebPlatform::ViewToPage(Vec2 view) const {
  return {(view.x + static_cast<float>(view_.x)) / pixelRatio_,
          (static_cast<float>(view_.y + view_.h) - view.y) / pixelRatio_};
}

void WebPlatform::PageTouch(Phase phase, int64_t finger, float cssX, float cssY) {
  // CSS pixels to canvas pixels, then to the view (origin bottom-left, y up).
  const Vec2 p{cssX * pixelRatio_ - static_cast<float>(view_.x),
               static_cast<float>(view_.y + view_.h) - cssY * pixelRatio_};
  // The simulated video covers the game: its presses go to it alone.
  if (video_.showing()) {
    if (phase != Phase::Move)
      video_.Touch(phase == Phase::Down, p.x, p.y, static_cast<float>(view_.w), static_cast<float>(view_.h));
    return;
  }
  if (phase == Phase::Down)
    touches_.Press(finger, p);
  else if (phase == Phase::Move)
    touches_.Move(finger, p);
  else
    touches_.Lift(finger);
}

void WebPlatform::PollInput(Input& input) {
  touches_.Poll(input);
  if (recorder_ && world_) recorder_->TouchesRead(world_->time().frameCount + 1, input.touches());
}

void WebPlatform::Present(World& world) {
  const uint64_t before = countAllocations_ ? countAllocations_() : 0;
  if (start_ == Start::First) {
    // A ninth of the pixels at a phone's ratio of 3, for the browser to fill and copy out to the
    // screen, and the scene's pictures made at that size: the first frame comes sooner. The view
    // stays the one at the canvas's own size, which the frames lay out and touches go by.
    start_ = Start::Making;
    int size[2] = {1, 1};
    gloop_web_small_canvas(options_.canvas.c_str(), pixelRatio_, size);
    const Camera::ScreenFit f = Camera::FitScreen(size[0], size[1]);
    drawer_.DrawSmall(world, view_.w, view_.h, f.x, size[1] - f.y - f.h, f.w, f.h);
    gloop_web_prepare_later();
  } else {
    // A frame before that task (the page was busy): they are made now.
    MakeFirstPictures();
    drawer_.Draw(world, view_.x, view_.y, view_.w, view_.h, video_);
  }
  if (countAllocations_) drawAllocations_ += countAllocations_() - before;
}

void WebPlatform::Foreground(bool leaving) {
  if (leaving != inForeground_) return;  // already there
  inForeground_ = !leaving;
  // Nothing stays held while the page is away.
  if (leaving) touches_.LiftAll();
  // Between two frames: the next one is the first to see it.
  if (recorder_ && world_) recorder_->ForegroundChanged(world_->time().frameCount + 1, leaving);
  if (world_) world_->NotifyForeground(leaving);
}

void WebPlatform::KeepScreenOn(bool on) {
  if (on == screenKeptOn_) return;
  screenKeptOn_ = on;
  gloop_web_wake_lock(on ? 1 : 0);
}

void WebPlatform::Vibrate(long milliseconds) {
  if (milliseconds > 0) gloop_web_vibrate(static_cast<int>(std::min(milliseconds, 10000L)));
}

// The browser takes on and off times from an "on", and repeats nothing itself: the pattern is
// laid out for it, repeated to the ten seconds a browser plays at most.
void WebPlatform::VibratePattern(const std::vector<long>& pattern, int repeat) {
  std::vector<int32_t> steps;
  for (long ms : RumbleSteps(pattern, repeat, 10000)) steps.push_back(static_cast<int32_t>(ms));
  if (!steps.empty()) gloop_web_vibrate_pattern(steps.data(), static_cast<int>(steps.size()));
}

void WebPlatform::CancelVibration() { gloop_web_vibrate(0); }

// A page cannot send the browser away: the game goes away within it, to the rest screen, as
// an app goes to the background, and comes back when the player says so.
void WebPlatform::MoveToBackground() {
  Foreground(true);
  gloop_web_rest();
}

void WebPlatform::OpenUrl(const std::string& url) {
  if (!IsWebAddress(url)) {
    Log("not a web address, not opened: " + url);
    return;
  }
  gloop_web_open_tab(url.c_str());
}

// The browser's videos are simulated over the page: there is no service to initialise.
void WebPlatform::InitializeAds(const std::string&) {}

bool WebPlatform::IsAdReady(const std::string&) { return video_.Ready(options_.ads); }

void WebPlatform::ShowAd(const std::string&, std::function<void(AdResult)> done) {
  video_.Offer(options_.ads, touches_, recorder_, world_, std::move(done));
}

void WebPlatform::Log(const std::string& line) { gloop_web_log(line.c_str()); }

void WebPlatform::PlayOneShot(const AudioClip& clip, const std::string&, float pitch, float volume) {
  // Sound switched off: a silent source would still wake the phone's audio for nothing.
  if (listenerVolume_ <= 0) return;
  auto it = clipIds_.find(clip.name);
  if (it == clipIds_.end()) {
    const SoundBank::Samples& s = bank_.Clip(clip.name);
    it = clipIds_.emplace(clip.name, gloop_web_audio_clip(s.data(), static_cast<int>(s.size()), kSampleRate)).first;
  }
  if (it->second) gloop_web_audio_play(it->second, pitch, volume);
}

void WebPlatform::SetListenerVolume(float volume) {
  listenerVolume_ = volume;
  gloop_web_audio_volume(volume);
}

}  // namespace gloop
