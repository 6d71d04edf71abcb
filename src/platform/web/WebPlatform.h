#pragma once
// The browser backend: a canvas that fills the page (the game's view banded beyond the shapes
// the camera fills), every finger of the touch screen and the mouse as the first finger, Web
// Audio for the synthesised clips, the browser's vibrator, a new tab for web addresses, the
// simulated rewarded video, the console for the log, and localStorage for the store. Leaving the
// page (hidden, or unloaded) calls the world's foreground routine as a phone's home button does.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/Audio.h"
#include "platform/Platform.h"
#include "platform/Services.h"
#include "platform/SessionRecorder.h"
#include "platform/SimulatedVideo.h"
#include "platform/SoundBank.h"
#include "platform/TouchTracker.h"
#include "platform/web/CanvasDrawer.h"
#include "platform/web/WebStore.h"

namespace gloop {

struct WebOptions {
  /// The page's canvas (a CSS selector).
  std::string canvas = "#canvas";
  /// Rewarded videos are offered (as the simulated one); false: never ready.
  bool ads = true;
  /// When above 0, every frame lasts exactly this long (the page's tests step frames themselves).
  float fixedFrameSeconds = 0;
};

class WebPlatform : public Platform, public Services, public AudioOut {
 public:
  explicit WebPlatform(WebOptions options = {});
  ~WebPlatform() override;
  WebPlatform(const WebPlatform&) = delete;
  WebPlatform& operator=(const WebPlatform&) = delete;

  // Platform
  void OnSceneLoaded(int index) override;
  Vec2 ScreenSize() const override { return {static_cast<float>(view_.w), static_cast<float>(view_.h)}; }
  /// The page's safe-area insets where they reach into the view, at the device's pixel ratio.
  SafeInsets SafeArea() const override { return safe_; }
  float BeginFrame() override;
  void PollInput(Input& input) override;
  void Present(World& world) override;
  /// The first frame is drawn at one pixel a CSS pixel (`DrawSmall`: the whole frame where all
  /// in it is faint, as the logo is as it fades in, else its background alone), and the
  /// pictures the next frame draws and the canvas's own pixels are made in a task of their own
  /// once it is on the screen. Without it (the page's tests' own frames) every frame is drawn
  /// whole at once.
  void StartSmall() { start_ = Start::First; }
  /// That task: makes them, once.
  void MakeFirstPictures();
  /// Tells the page that the game's frames run: it goes on with what it has left for then.
  void Started();
  AudioOut& audio() override { return *this; }
  Services& services() override { return *this; }
  Store& store() override { return store_; }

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

  // AudioOut
  void PlayOneShot(const AudioClip& clip, const std::string& player, float pitch, float volume) override;
  void SetListenerVolume(float volume) override;
  float listenerVolume() const override { return listenerVolume_; }

  /// The page was hidden or unloaded (`leaving`), or shown again: the world's foreground routine
  /// runs once for each change.
  void Foreground(bool leaving);
  /// Hands every frame's duration, touches, leaving and coming back, and closed videos to
  /// `recorder` (nullptr: none), so the session can be played again elsewhere.
  void SetRecorder(SessionRecorder* recorder) { recorder_ = recorder; }
  /// Keeps the screen lit (the Screen Wake Lock) while `on`, whenever the page is shown.
  void KeepScreenOn(bool on);
  /// A finger (the mouse is `kMouseFinger`) at a point of the page, CSS pixels from the canvas's
  /// top-left corner.
  enum class Phase { Down, Move, Up };
  void PageTouch(Phase phase, int64_t finger, float cssX, float cssY);
  static constexpr int64_t kMouseFinger = -1;

  /// Where the view sits on the canvas: pixels from its top-left, and its size.
  struct ViewRect {
    int x = 0, y = 0, w = 0, h = 0;
  };
  const ViewRect& view() const { return view_; }
  /// The insets of the view, in view pixels, from the page's `edges` (canvas pixels: left, top,
  /// right, bottom) on a canvas of `canvasW` x `canvasH` pixels.
  static SafeInsets SafeInsetsOfView(const ViewRect& view, int canvasW, int canvasH, const float edges[4]);
  /// A view point (pixels, origin bottom-left, y up) to CSS pixels from the canvas's top-left.
  Vec2 ViewToPage(Vec2 view) const;
  /// Counts the heap allocations the drawing of frames makes with `count` (the allocations so
  /// far; for the page's tests, which tell the drawing's from the game's).
  void CountDrawAllocations(uint64_t (*count)()) { countAllocations_ = count; }
  /// The allocations the drawing of frames has made since counting began.
  uint64_t drawAllocations() const { return drawAllocations_; }
  /// How many pictures, halos and texts the drawing has begun or put on the page so far.
  uint64_t picturesMade() const { return drawer_.picturesMade(); }
  /// How many sounds have been made for Web Audio so far (each the first time it plays).
  uint64_t soundsMade() const { return clipIds_.size(); }

 private:
  void UpdateView();
  float MeasureFrame();

  WebOptions options_;
  CanvasDrawer drawer_;
  uint64_t (*countAllocations_)() = nullptr;
  uint64_t drawAllocations_ = 0;
  WebStore store_;
  SoundBank bank_;
  std::map<std::string, int> clipIds_;  // clips already handed to Web Audio
  float listenerVolume_ = 1;
  TouchTracker touches_;
  SimulatedVideo video_;
  ViewRect view_;
  SafeInsets safe_;
  float pixelRatio_ = 1;
  double lastFrameMs_ = 0;
  bool inForeground_ = true;
  bool screenKeptOn_ = false;
  // Where the page's start is: running, its first frame still to be drawn, or drawn and the
  // next frame's pictures still to be made.
  enum class Start { Running, First, Making };
  Start start_ = Start::Running;
  SessionRecorder* recorder_ = nullptr;
};

}  // namespace gloop
