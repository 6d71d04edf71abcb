#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/Camera.h"
#include "platform/World.h"
#include "platform/sdl/AdPanel.h"
#include "platform/sdl/SceneDrawer.h"

namespace gloop {

namespace {

void FeedAudio(void* self, Uint8* stream, int len) {
  static_cast<SdlPlatform*>(self)->mixer().Mix(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float)));
}

bool IsWebAddress(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

}  // namespace

SdlPlatform::ViewRect SdlPlatform::FitView(int windowW, int windowH) {
  const Camera::ScreenFit f = Camera::FitScreen(windowW, windowH);
  return {f.x, std::max(0, windowH) - f.y - f.h, f.w, f.h};
}

SdlPlatform::SdlPlatform(SdlOptions options)
    : options_(std::move(options)), mixer_(kSampleRate), adPanel_(std::make_unique<AdPanel>()) {
  // A finger is a finger and the mouse is the mouse: SDL must not echo one as the other.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (!options_.windowed && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");

  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
    initialised_ |= SDL_INIT_VIDEO;
  } else if (options_.windowed) {
    error_ = std::string("no video: ") + SDL_GetError();
  } else if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) {
    initialised_ |= SDL_INIT_EVENTS;  // the offscreen canvas needs no video driver
  }

  const int w = std::max(1, options_.width), h = std::max(1, options_.height);
  if (options_.windowed && error_.empty()) {
    int ww = w, wh = h;
    // Keep the whole portrait window on a smaller display.
    SDL_Rect usable;
    if (options_.fitDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && wh > usable.h - 40) {
      float k = static_cast<float>(usable.h - 40) / static_cast<float>(wh);
      ww = std::max(90, static_cast<int>(static_cast<float>(ww) * k));
      wh = std::max(160, static_cast<int>(static_cast<float>(wh) * k));
    }
    window_ = SDL_CreateWindow("Gloop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
      error_ = std::string("no window: ") + SDL_GetError();
    } else {
      renderer_ = SDL_CreateRenderer(window_, -1,
                                     SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
      if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
      if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
      if (!renderer_) error_ = std::string("no renderer: ") + SDL_GetError();
    }
  } else if (!options_.windowed) {
    canvas_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    renderer_ = canvas_ ? SDL_CreateSoftwareRenderer(canvas_) : nullptr;
    if (!renderer_) error_ = std::string("no offscreen canvas: ") + SDL_GetError();
  }
  if (renderer_) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    drawer_ = std::make_unique<SceneDrawer>(renderer_, options_.fontPath);
    if (drawer_->fontPath().empty()) Log("no font found (set GLOOP_FONT or --font FILE): text is not drawn");
    UpdateView();
  }

  if (options_.memoryStore) {
    store_ = std::make_unique<MemoryStore>();
  } else {
    std::string dir = ResolveDataDir(options_.dataDir, "");
    if (dir.empty()) {
      // Asked only when needed: SDL creates the folder as it answers.
      if (char* pref = SDL_GetPrefPath("gloop", "gloop")) {
        dir = pref;
        SDL_free(pref);
      } else {
        dir = ".";
      }
    }
    store_ = std::make_unique<FileStore>(dir, [this](const std::string& line) { Log(line); });
  }
}

SdlPlatform::~SdlPlatform() {
  mixer_.bank().StopMaking();
  if (soundMaker_.joinable()) soundMaker_.join();
  if (watching_) SDL_DelEventWatch(EventWatch, this);
  if (audioDevice_) SDL_CloseAudioDevice(audioDevice_);
  if (haptic_) SDL_HapticClose(haptic_);
  drawer_.reset();
  adPanel_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (canvas_) SDL_FreeSurface(canvas_);
  if (initialised_) SDL_QuitSubSystem(initialised_);
}

uint64_t SdlPlatform::picturesMade() const { return drawer_ ? drawer_->picturesMade() : 0; }

const std::string& SdlPlatform::fontPath() const {
  static const std::string none;
  return drawer_ ? drawer_->fontPath() : none;
}

void SdlPlatform::Attach(World& world) {
  Platform::Attach(world);
  if (!watching_) {
    SDL_AddEventWatch(EventWatch, this);
    watching_ = true;
  }
}

void SdlPlatform::OnSceneLoaded(int) {
  ShowBackground();
  if (!world_ || !options_.audio || audioFailed_ || soundsMade_ == &world_->scenes().sounds()) return;
  if (soundMaker_.joinable()) soundMaker_.join();
  soundsMade_ = &world_->scenes().sounds();
  mixer_.bank().Use(*soundsMade_);
  soundsPending_ = true;
}

// A window stands empty until something is presented, and a GL driver can take several
// milliseconds over the first picture any program draws (a software GL compiles its drawing
// as it is first used). So the window shows the scene's background at once, as a phone shows
// an app's window before its first frame, and the frame follows with everything on it.
void SdlPlatform::ShowBackground() {
  if (backgroundShown_ || !window_ || !renderer_ || !world_) return;
  backgroundShown_ = true;
  drawer_->DrawBackground(*world_, SDL_Rect{view_.x, view_.y, view_.w, view_.h});
  SDL_RenderPresent(renderer_);
}

// After the first frame is on screen: a sound server can take a while to answer, and nothing
// plays on the logo's first frame. A clip cued before is queued and plays as the device opens.
void SdlPlatform::OpenAudio() {
  if (audioTried_ || !options_.audio) return;
  audioTried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    initialised_ |= SDL_INIT_AUDIO;
    SDL_AudioSpec want{}, have{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = FeedAudio;
    want.userdata = this;
    audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  }
  if (audioDevice_) {
    SDL_PauseAudioDevice(audioDevice_, 0);
    return;
  }
  SDL_LogDebug(SDL_LOG_CATEGORY_AUDIO, "no audio device: %s", SDL_GetError());
  // Nothing will be heard: no clip is made from here on.
  audioFailed_ = true;
  soundsPending_ = false;
  mixer_.bank().Use(SoundLibrary{});
}

void SdlPlatform::StartMakingSounds() {
  // After the frame is on screen, so the first frame shares no time with the synthesis.
  if (!soundsPending_ || !audioDevice_) return;
  soundsPending_ = false;
  soundMaker_ = std::thread([this] { mixer_.bank().MakeAll(); });
}

// Runs as each event is queued, before SDL returns to whoever queued it: the scene can store
// what must not be lost while the app can still run.
int SdlPlatform::EventWatch(void* self, SDL_Event* e) {
  auto* p = static_cast<SdlPlatform*>(self);
  switch (e->type) {
    case SDL_APP_WILLENTERBACKGROUND:
      p->Foreground(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      p->Foreground(false);
      break;
    case SDL_WINDOWEVENT:
      if (e->window.event == SDL_WINDOWEVENT_FOCUS_LOST) p->Foreground(true);
      if (e->window.event == SDL_WINDOWEVENT_FOCUS_GAINED) p->Foreground(false);
      break;
    case SDL_QUIT:
      // Quitting always stores, even when the window had already lost the focus.
      p->quit_ = true;
      p->inForeground_ = false;
      if (p->world_) {
        if (p->recorder_) p->recorder_->ForegroundChanged(p->world_->time().frameCount + 1, true);
        p->world_->NotifyForeground(true);
      }
      break;
    default:
      break;
  }
  return 0;
}

void SdlPlatform::Foreground(bool leaving) {
  if (leaving != inForeground_) return;  // already there
  inForeground_ = !leaving;
  if (world_) {
    if (recorder_) recorder_->ForegroundChanged(world_->time().frameCount + 1, leaving);
    world_->NotifyForeground(leaving);
  }
}

void SdlPlatform::UpdateView() {
  int w = 0, h = 0;
  if (canvas_) {
    w = canvas_->w;
    h = canvas_->h;
  } else if (renderer_) {
    SDL_GetRendererOutputSize(renderer_, &w, &h);
  }
  view_ = FitView(w, h);
}

Vec2 SdlPlatform::WindowToView(float x, float y) const {
  return {x - static_cast<float>(view_.x), static_cast<float>(view_.y + view_.h) - y};
}

Vec2 SdlPlatform::ViewToWindow(Vec2 v) const {
  return {v.x + static_cast<float>(view_.x), static_cast<float>(view_.y + view_.h) - v.y};
}

Vec2 SdlPlatform::MouseToView(int x, int y) const {
  float kx = 1, ky = 1;
  if (window_ && renderer_) {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    if (ww > 0 && wh > 0) {
      kx = static_cast<float>(ow) / static_cast<float>(ww);
      ky = static_cast<float>(oh) / static_cast<float>(wh);
    }
  }
  return WindowToView((static_cast<float>(x) + 0.5f) * kx, (static_cast<float>(y) + 0.5f) * ky);
}

bool SdlPlatform::AdPanelTakes(const SDL_Event& e) {
  if (!adPanel_->showing()) return false;
  const float w = static_cast<float>(view_.w), h = static_cast<float>(view_.h);
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      const Vec2 p = MouseToView(e.button.x, e.button.y);
      return adPanel_->Touch(e.type == SDL_MOUSEBUTTONDOWN, p.x, p.y, w, h);
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP: {
      int ow = view_.x * 2 + view_.w, oh = view_.y * 2 + view_.h;
      if (renderer_ && !canvas_) SDL_GetRendererOutputSize(renderer_, &ow, &oh);
      const Vec2 p = WindowToView(e.tfinger.x * static_cast<float>(ow), e.tfinger.y * static_cast<float>(oh));
      return adPanel_->Touch(e.type == SDL_FINGERDOWN, p.x, p.y, w, h);
    }
    case SDL_MOUSEMOTION:
    case SDL_FINGERMOTION:
      return true;
    default:
      return false;
  }
}

void SdlPlatform::HandleEvent(const SDL_Event& e) {
  // The simulated video covers the game: its clicks and touches go to it alone.
  if (AdPanelTakes(e)) return;
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_KEYDOWN:
      if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) ToggleFullscreen();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // The button may come up elsewhere: nothing stays held while the window is away.
        touches_.LiftAll();
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        touches_.Press(kMouseFinger, MouseToView(e.button.x, e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
        touches_.Move(kMouseFinger, MouseToView(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) touches_.Lift(kMouseFinger);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      int ow = view_.x * 2 + view_.w, oh = view_.y * 2 + view_.h;
      if (renderer_ && !canvas_) SDL_GetRendererOutputSize(renderer_, &ow, &oh);
      Vec2 p = WindowToView(e.tfinger.x * static_cast<float>(ow), e.tfinger.y * static_cast<float>(oh));
      // Finger ids are per touch device: keep two devices' fingers apart.
      SDL_FingerID id = (e.tfinger.fingerId & 0xffffff) | (static_cast<SDL_FingerID>(e.tfinger.touchId & 0xff) << 24);
      if (e.type == SDL_FINGERDOWN)
        touches_.Press(id, p);
      else if (e.type == SDL_FINGERMOTION)
        touches_.Move(id, p);
      else
        touches_.Lift(id);
      break;
    }
    default:
      break;
  }
}

float SdlPlatform::BeginFrame() {
  // A video closed in the last frame's events reports now, at the start of a frame, as a phone's
  // service reports on the main loop.
  adPanel_->DeliverResult();
  const float dt = MeasureFrame();
  adPanel_->Advance(dt);
  AdvanceRumble();
  if (recorder_ && world_) recorder_->FrameBegins(world_->time().frameCount + 1, dt, ScreenSize());
  return dt;
}

float SdlPlatform::MeasureFrame() {
  UpdateView();
  if (options_.fixedFrameSeconds > 0) return options_.fixedFrameSeconds;

  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  int target = world_ ? world_->time().targetFrameRate : -1;
  if (target <= 0 && !vsync_) target = 60;
  if (target > 0 && lastCounter_ != 0) {
    // Vsync paces frames when the display runs at the target; leave it a little slack so a
    // frame never misses its refresh by waiting here.
    const double minFrame = 1.0 / target - (vsync_ ? 0.0015 : 0.0);
    for (;;) {
      double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - lastCounter_) / freq;
      double left = minFrame - elapsed;
      if (left <= 0) break;
      if (left > 0.0015) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000));
    }
  }
  Uint64 now = SDL_GetPerformanceCounter();
  float dt = lastCounter_ == 0 ? 1.0f / static_cast<float>(target > 0 ? target : 60)
                               : static_cast<float>(static_cast<double>(now - lastCounter_) / freq);
  lastCounter_ = now;
  // A long stall (a dragged window, a breakpoint) counts as a quarter second at most.
  return std::clamp(dt, 0.0f, 0.25f);
}

void SdlPlatform::PollInput(Input& input) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  touches_.Poll(input);
  if (recorder_ && world_) recorder_->TouchesRead(world_->time().frameCount + 1, input.touches());
}

void SdlPlatform::Present(World& world) {
  if (!renderer_) return;
  // The software renderer draws into the canvas, or the window's own pixels.
  if (drawer_->software()) drawer_->SetPixels(canvas_ ? canvas_ : SDL_GetWindowSurface(window_));
  drawer_->Draw(world, SDL_Rect{view_.x, view_.y, view_.w, view_.h}, capture_);
  adPanel_->Draw(renderer_, SDL_Rect{view_.x, view_.y, view_.w, view_.h}, options_.fontPath);
  if (capture_) {
    // The whole output, so a screenshot is the size asked for, bands and all.
    capture_ = false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    lastFrame_.width = w;
    lastFrame_.height = h;
    lastFrame_.rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, lastFrame_.rgba.data(), w * 4) != 0) {
      Log(std::string("could not read the frame back: ") + SDL_GetError());
      lastFrame_ = {};
    }
  }
  SDL_RenderPresent(renderer_);
  OpenAudio();
  StartMakingSounds();
}

void SdlPlatform::ToggleFullscreen() {
  if (!window_) return;
  bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlPlatform::InjectTouch(TouchPhase phase, Vec2 view) {
  SDL_Event e{};
  const Vec2 at = ViewToWindow(view);
  const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
  if (phase == TouchPhase::Up) {
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_RELEASED;
  } else if (phase == TouchPhase::Down) {
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = x;
    e.button.y = y;
  } else {
    e.type = SDL_MOUSEMOTION;
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = x;
    e.motion.y = y;
  }
  SDL_PushEvent(&e);
}

// The haptic device is looked for at the first pulse, not before the first frame: the search
// walks the input devices.
void SdlPlatform::OpenHaptic() {
  if (hapticTried_) return;
  hapticTried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) {
    initialised_ |= SDL_INIT_HAPTIC;
    if (SDL_NumHaptics() > 0) haptic_ = SDL_HapticOpen(0);
    hapticRumble_ = haptic_ && SDL_HapticRumbleSupported(haptic_) == SDL_TRUE && SDL_HapticRumbleInit(haptic_) == 0;
  }
  if (!hapticRumble_) SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "no haptic device: vibration does nothing");
}

void SdlPlatform::Vibrate(long milliseconds) {
  OpenHaptic();
  if (hapticRumble_ && milliseconds > 0) SDL_HapticRumblePlay(haptic_, 0.75f, static_cast<Uint32>(milliseconds));
}

// A pattern's rumble plays for a minute at most: SDL's rumble has no pattern of its own, so each
// "on" is played as the frames reach it.
void SdlPlatform::VibratePattern(const std::vector<long>& pattern, int repeat) {
  OpenHaptic();
  if (!hapticRumble_) return;
  rumbleSteps_ = RumbleSteps(pattern, repeat, 60000);
  rumbleNext_ = 0;
  rumbleAt_ = SDL_GetTicks64();
  AdvanceRumble();
}

void SdlPlatform::AdvanceRumble() {
  const uint64_t now = SDL_GetTicks64();
  while (rumbleNext_ < rumbleSteps_.size() && rumbleAt_ <= now) {
    const long ms = rumbleSteps_[rumbleNext_];
    if (rumbleNext_ % 2 == 0 && ms > 0) SDL_HapticRumblePlay(haptic_, 0.75f, static_cast<Uint32>(ms));
    rumbleAt_ += static_cast<uint64_t>(ms);
    ++rumbleNext_;
  }
}

void SdlPlatform::CancelVibration() {
  rumbleSteps_.clear();
  OpenHaptic();
  if (hapticRumble_) SDL_HapticRumbleStop(haptic_);
}

void SdlPlatform::MoveToBackground() {
  if (window_) SDL_MinimizeWindow(window_);
}

void SdlPlatform::OpenUrl(const std::string& url) {
  if (!IsWebAddress(url)) {
    Log("not a web address, not opened: " + url);
    return;
  }
  if (SDL_OpenURL(url.c_str()) != 0) Log("could not open " + url + ": " + SDL_GetError());
}

// The desktop's videos are simulated in the window: there is no service to initialise.
void SdlPlatform::InitializeAds(const std::string&) {}

bool SdlPlatform::IsAdReady(const std::string&) { return adPanel_->Ready(options_.ads); }

void SdlPlatform::ShowAd(const std::string&, std::function<void(AdResult)> done) {
  adPanel_->Offer(options_.ads, touches_, recorder_, world_, std::move(done));
}

void SdlPlatform::Log(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

}  // namespace gloop
