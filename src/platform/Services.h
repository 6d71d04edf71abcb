#pragma once
// The host platform's services: vibrator, the activity, the web, adverts, the log.
#include <functional>
#include <string>
#include <vector>

namespace gloop {

enum class AdResult { Finished, Skipped, Failed };
const char* AdResultName(AdResult r);

/// Each service does nothing unless a backend has it, so a backend or a stand-in overrides only
/// what it offers: no vibrator, no background, no browser, no log, and no video, which answers
/// a request with a failure at once.
class Services {
 public:
  virtual ~Services() = default;
  /// A vibration pulse of `milliseconds`.
  virtual void Vibrate(long /*milliseconds*/) {}
  /// A vibration pattern as a phone's vibrator takes it: milliseconds off, on, off, on... from
  /// the start, then the part from index `repeat` on again and again until cancelled (-1, or
  /// any index outside the pattern: played once).
  virtual void VibratePattern(const std::vector<long>& /*pattern*/, int /*repeat*/) {}
  /// Stops a running vibration.
  virtual void CancelVibration() {}
  /// Sends the app to the background (the phone's home screen).
  virtual void MoveToBackground() {}
  /// Opens a web address in the platform's browser.
  virtual void OpenUrl(const std::string& /*url*/) {}
  /// Initialises the rewarded-video service with the game's identifier.
  virtual void InitializeAds(const std::string& /*gameId*/) {}
  /// Whether a video can be shown for `placement` now.
  virtual bool IsAdReady(const std::string& /*placement*/) { return false; }
  /// Shows a video; `done` is called exactly once with how it closed (possibly later).
  virtual void ShowAd(const std::string& /*placement*/, std::function<void(AdResult)> done) {
    if (done) done(AdResult::Failed);
  }
  /// One plain line to the platform log.
  virtual void Log(const std::string& /*line*/) {}
  /// Asks for a full memory collection (nothing to do where memory is not collected).
  virtual void CollectMemory() {}
};

/// A vibration pattern (as `Services::VibratePattern` takes it) laid out for a rumble that plays
/// on and off times in turn: milliseconds on, off, on..., starting with on (0 when the pattern
/// starts with a wait), times of nothing left out and neighbours of the same kind joined (a
/// negative time is nothing), and the
/// repeated part played again until the whole lasts `limitMs` (the last step cut to fit).
std::vector<long> RumbleSteps(const std::vector<long>& pattern, int repeat, long limitMs);

}  // namespace gloop
