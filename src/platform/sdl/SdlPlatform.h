#pragma once
// The SDL2 backend: a portrait window (or an offscreen canvas for screenshots and tests) that
// the game's view fills (banded only beyond the shapes the camera fills), touches and the mouse,
// the mixer on an audio device, haptic rumble, the per-user data folder, and the app's comings
// and goings.
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/Platform.h"
#include "platform/Services.h"
#include "platform/SessionRecorder.h"
#include "platform/ShapeRasterizer.h"
#include "platform/Store.h"
#include "platform/TouchTracker.h"
#include "platform/sdl/Mixer.h"

// SDL stays private to this backend: its header only names SDL's types, so what includes it
// (the app) is not handed SDL.
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct _SDL_Haptic;
union SDL_Event;

namespace gloop {

class AdPanel;
class SceneDrawer;

struct SdlOptions {
  /// A real window; otherwise an offscreen canvas drawn by SDL's software renderer.
  bool windowed = true;
  /// The window's (or canvas's) size in pixels.
  int width = 540, height = 960;
  /// A window taller than the display is made smaller to fit it; off, it keeps its size (the
  /// draw benchmarks' full-resolution window on a small offscreen display).
  bool fitDisplay = true;
  /// Open an audio device for the mixer (once the first frame is on screen).
  bool audio = true;
  /// Font file; empty: GLOOP_FONT, then DejaVu Sans.
  std::string fontPath;
  /// `--data-dir`; empty: GLOOP_DATA_DIR, then SDL's preference folder.
  std::string dataDir;
  /// Keep the store in memory (screenshots without a data folder).
  bool memoryStore = false;
  /// When above 0, every frame lasts exactly this long (repeatable screenshots).
  float fixedFrameSeconds = 0;
  /// Rewarded videos are offered (as a simulated one in the window); `--no-ads`: never ready.
  bool ads = true;
};

class SdlPlatform : public Platform, public Services {
 public:
  /// Where the view sits in a window: left, top, width, height in pixels.
  struct ViewRect {
    int x = 0, y = 0, w = 0, h = 0;
  };
  /// The game's screen in a window of that size (`Camera::FitScreen`), measured from the top.
  static ViewRect FitView(int windowW, int windowH);

  explicit SdlPlatform(SdlOptions options = {});
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  /// False when SDL could not give a window or a renderer; `error()` says why.
  bool ok() const { return renderer_ != nullptr; }
  const std::string& error() const { return error_; }
  /// The window was closed (or the app was asked to quit).
  bool quitRequested() const { return quit_; }
  void RequestQuit() { quit_ = true; }

  // Platform
  void Attach(World& world) override;
  /// With an audio device, the clips of the world's sound recipes not made yet are made on a
  /// thread of its own, from the end of the next presented frame; a clip cued before it is made
  /// is made as it is cued. Without one (none asked for, or none opened after the first frame),
  /// no clip is made.
  /// A window shows the first scene's background as soon as the scene is built, before its
  /// first frame is drawn.
  void OnSceneLoaded(int index) override;
  /// Makes every picture and text of the scene named `collection` at the size it is drawn, so
  /// its first frame does not stall (ShaderWarmUp.cpp).
  void WarmUpShaders(const std::string& collection) override;
  Vec2 ScreenSize() const override { return {static_cast<float>(view_.w), static_cast<float>(view_.h)}; }
  float BeginFrame() override;
  void PollInput(Input& input) override;
  void Present(World& world) override;
  AudioOut& audio() override { return mixer_; }
  Services& services() override { return *this; }
  Store& store() override { return *store_; }

  // Services
  void Vibrate(long milliseconds) override;
  void VibratePattern(const std::vector<long>& pattern, int repeat) override;
  void CancelVibration() override;
  void MoveToBackground() override;
  void OpenUrl(const std::string& url) override;
  void InitializeAds(const std::string& gameId) override;
  bool IsAdReady(const std::string& placement) override;
  void ShowAd(const std::string& placement, std::function<void(AdResult)> done) override;
  void Log(const std::string& line) override;

  /// Handles one event as the frame's poll does (touches, mouse, keys, quit).
  void HandleEvent(const SDL_Event& e);
  /// A scripted finger's step.
  enum class TouchPhase { Down, Move, Up };
  /// Queues a scripted touch as the left mouse button at `view` (view pixels, origin bottom-left,
  /// y up; unused for `Up`), so the next frame's poll reads it as it reads a player's.
  void InjectTouch(TouchPhase phase, Vec2 view);
  /// Keeps the pixels of the next presented frame (read them with `lastFrame()`).
  void CaptureNextFrame() { capture_ = true; }
  /// The last captured frame of the whole window or canvas (bands included), RGBA, top row
  /// first; valid until the next capture.
  const PixelImage& lastFrame() const { return lastFrame_; }
  /// A window pixel (renderer output pixels, y down) to a view point (origin bottom-left, y up).
  Vec2 WindowToView(float x, float y) const;
  /// A view point (origin bottom-left, y up) to a window pixel (renderer output pixels, y down).
  Vec2 ViewToWindow(Vec2 view) const;
  /// Hands `recorder` (or nobody, with nullptr) every frame's duration and screen, the touches
  /// the world reads, the app's comings and goings and the video's closings, as the world gets
  /// them. The recorder must outlive its use here.
  void SetRecorder(SessionRecorder* recorder) { recorder_ = recorder; }
  /// Where the view sits in the window now.
  const ViewRect& view() const { return view_; }
  /// The window has shown the first scene's background (its first presented frame).
  bool backgroundShown() const { return backgroundShown_; }
  /// The window, or null for the offscreen canvas.
  SDL_Window* window() const { return window_; }
  Mixer& mixer() { return mixer_; }
  void ToggleFullscreen();
  /// The font the text is set in (empty when none was found).
  const std::string& fontPath() const;
  /// Pictures the drawing has made so far: textures and the glow's small copies
  /// (SceneDrawer::picturesMade).
  uint64_t picturesMade() const;

 private:
  static constexpr int64_t kMouseFinger = -1;
  static int EventWatch(void* self, SDL_Event* e);
  void UpdateView();
  void Foreground(bool leaving);
  float MeasureFrame();
  bool AdPanelTakes(const SDL_Event& e);
  Vec2 MouseToView(int x, int y) const;

  SdlOptions options_;
  std::string error_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* canvas_ = nullptr;
  std::unique_ptr<SceneDrawer> drawer_;
  bool backgroundShown_ = false;
  void ShowBackground();
  Mixer mixer_;
  uint32_t audioDevice_ = 0;
  bool audioTried_ = false, audioFailed_ = false;
  void OpenAudio();
  std::thread soundMaker_;
  const SoundLibrary* soundsMade_ = nullptr;  // the library soundMaker_ makes
  bool soundsPending_ = false;                // soundMaker_ is to start after the next frame
  void StartMakingSounds();
  bool hapticTried_ = false;
  void OpenHaptic();
  _SDL_Haptic* haptic_ = nullptr;
  bool hapticRumble_ = false;
  // A pattern's rumble: on and off times still to play (RumbleSteps), the next one's index, and
  // when it starts (SDL ticks, ms).
  std::vector<long> rumbleSteps_;
  size_t rumbleNext_ = 0;
  uint64_t rumbleAt_ = 0;
  void AdvanceRumble();
  std::unique_ptr<Store> store_;
  uint32_t initialised_ = 0;
  ViewRect view_;
  TouchTracker touches_;
  bool quit_ = false;
  bool inForeground_ = true;
  bool watching_ = false;
  bool capture_ = false;
  PixelImage lastFrame_;
  uint64_t lastCounter_ = 0;
  bool vsync_ = false;
  SessionRecorder* recorder_ = nullptr;
  // The simulated video, drawn over the game view while it shows.
  std::unique_ptr<AdPanel> adPanel_;

 public:
  /// The simulated video (for tests); valid as long as the backend.
  AdPanel& adPanel() { return *adPanel_; }
};

}  // namespace gloop
