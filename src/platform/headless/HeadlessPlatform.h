#pragma once
// The headless backend: a fixed frame duration, scripted touches, a 1080 x 1920 screen, a
// scripted advert service, and a record of everything a player would have heard or felt.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/Platform.h"
#include "platform/Services.h"
#include "platform/Store.h"

namespace gloop {

/// One thing the headless backend saw the game do, with the frame it happened in.
struct RecordedEvent {
  int64_t frame = 0;
  /// sound, vibrate, vibratePattern, cancel, log, url, ad, volume, scene, background, foreground
  std::string kind;
  std::string clip, player;     // sound
  float pitch = 1, volume = 1;  // sound; volume also for kind "volume"
  long ms = 0;                  // vibrate
  std::vector<long> pattern;    // vibratePattern, with the index it repeats from
  int repeat = -1;
  std::string text;             // log line, url, ad call ("init", "ready", "show", "result"),
                                // who moved the app ("game": its own request, "script")
  std::string detail;           // ad: game id, placement or result
  int scene = -1;               // scene
};

class HeadlessPlatform : public Platform, public AudioOut, public Services {
 public:
  /// `frameSeconds` is the duration of every frame; the store defaults to one in memory.
  explicit HeadlessPlatform(float frameSeconds = 1.0f / 60.0f, std::unique_ptr<Store> store = nullptr);

  // Script controls.
  void SetFrameDuration(float seconds) { frameSeconds_ = seconds; }
  /// Puts finger 0 down (or moves it) at a screen point in pixels, origin bottom-left.
  void TouchDown(Vec2 screen) { touches_ = {Touch{screen, 0}}; }
  /// Lifts every finger.
  void TouchUp() { touches_.clear(); }
  void SetTouches(std::vector<Touch> t) { touches_ = std::move(t); }
  void SetAdReady(bool ready) { adReady_ = ready; }
  void SetAdResult(AdResult r) { adResult_ = r; }
  /// When set, a shown video stays open (and no other is ready) until `CloseAd` closes it, as
  /// a window's video stays open until its viewer closes it or it ends; otherwise a video
  /// closes at the start of the next frame with the scripted result.
  void SetAdsWait(bool wait) { adsWait_ = wait; }
  /// Closes the shown video with `r` at the start of the next frame; false when no video is
  /// showing.
  bool CloseAd(AdResult r);
  /// The screen is 1080 x 1920 pixels (the game's dumps are made on it) unless a test asks for
  /// another shape.
  void SetScreenSize(Vec2 pixels) { screen_ = pixels; }
  /// A phone's notch and home indicator, for tests of where the interface keeps to.
  void SetSafeArea(SafeInsets insets) { safe_ = insets; }
  /// Records that a script moved the app out of (true) or back into (false) the foreground
  /// before `frame` runs.
  void RecordForeground(bool leaving, int64_t frame);

  const std::vector<RecordedEvent>& events() const { return events_; }
  void ClearEvents() { events_.clear(); }
  /// Events of one kind (for tests).
  std::vector<RecordedEvent> EventsOf(const std::string& kind) const;

  // Platform
  Vec2 ScreenSize() const override { return screen_; }
  SafeInsets SafeArea() const override { return safe_; }
  float BeginFrame() override;
  void PollInput(Input& input) override { input.SetTouches(touches_); }
  void Present(World&) override {}
  AudioOut& audio() override { return *this; }
  Services& services() override { return *this; }
  Store& store() override { return *store_; }
  /// Records the load and checks that every picture and clip the scene names has a recipe
  /// (throws UnknownContentError naming the first that has none).
  void OnSceneLoaded(int index) override;

  // AudioOut
  void PlayOneShot(const AudioClip& clip, const std::string& player, float pitch, float volume) override;
  void SetListenerVolume(float volume) override;
  float listenerVolume() const override { return listenerVolume_; }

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

 private:
  RecordedEvent& Record(const char* kind);
  float frameSeconds_;
  Vec2 screen_{1080, 1920};
  SafeInsets safe_{};
  std::unique_ptr<Store> store_;
  std::vector<Touch> touches_;
  std::vector<RecordedEvent> events_;
  float listenerVolume_ = 1;
  bool adReady_ = true;
  AdResult adResult_ = AdResult::Finished;
  bool adsWait_ = false;
  std::optional<AdResult> closeAd_;
  // A shown video closes at the start of the next frame, as a real one closes later.
  std::vector<std::function<void(AdResult)>> pendingAds_;
};

}  // namespace gloop
