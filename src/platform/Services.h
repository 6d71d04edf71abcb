#pragma once
// The host platform's services: vibrator, the activity, the web, adverts, the log.
#include <functional>
#include <string>

namespace gloop {

enum class AdResult { Finished, Skipped, Failed };
const char* AdResultName(AdResult r);

class Services {
 public:
  virtual ~Services() = default;
  /// A vibration pulse of `milliseconds`.
  virtual void Vibrate(long milliseconds) = 0;
  /// Stops a running vibration.
  virtual void CancelVibration() = 0;
  /// Sends the app to the background (the phone's home screen).
  virtual void MoveToBackground() = 0;
  /// Opens a web address in the platform's browser.
  virtual void OpenUrl(const std::string& url) = 0;
  /// Initialises the rewarded-video service with the game's identifier.
  virtual void InitializeAds(const std::string& gameId) = 0;
  /// Whether a video can be shown for `placement` now.
  virtual bool IsAdReady(const std::string& placement) = 0;
  /// Shows a video; `done` is called exactly once with how it closed (possibly later).
  virtual void ShowAd(const std::string& placement, std::function<void(AdResult)> done) = 0;
  /// One plain line to the platform log.
  virtual void Log(const std::string& line) = 0;
  /// Asks for a full memory collection (nothing to do where memory is not collected).
  virtual void CollectMemory() {}
};

}  // namespace gloop
