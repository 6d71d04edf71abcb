#pragma once
// The stand-in for a rewarded video where there is no video service (the desktop, a browser):
// a panel over the game view that counts down five seconds and has a close control. Closed
// before the end the video counts as skipped, after it as finished. While it shows it takes
// every press, as a real video covers the game. Backends draw it; this keeps its rules.
#include <functional>
#include <optional>

#include "platform/Services.h"

namespace gloop {

class SessionRecorder;
class TouchTracker;
class World;

class SimulatedVideo {
 public:
  /// Seconds the video lasts before its reward is earned.
  static constexpr float kLength = 5;
  struct Rect {
    float x, y, w, h;
  };

  /// Opens the panel; `done` is called once, from `DeliverResult`, after it closes.
  void Show(std::function<void(AdResult)> done);
  /// The advert rules of a backend whose videos are this stand-in. A video is ready when the
  /// backend offers adverts (`adsOn`) and none shows.
  bool Ready(bool adsOn) const { return adsOn && !showing_; }
  /// Shows one for `ShowAd`: with adverts off `done` hears a failure at once. Otherwise the
  /// fingers on the game are lifted (nothing that went down on it comes up on it after the
  /// video) and the panel opens; as it closes, at the start of a frame, `recorder` (when there
  /// is one) notes it in the frame of `world` about to begin, and then `done` hears how.
  void Offer(bool adsOn, TouchTracker& touches, SessionRecorder* recorder, const World* world,
             std::function<void(AdResult)> done);
  bool showing() const { return showing_; }
  /// Seconds shown so far.
  float elapsed() const { return elapsed_; }
  /// Counts `seconds` of real time while the panel shows.
  void Advance(float seconds);
  /// A press (down) or release (up) at a view point (pixels, origin bottom-left, y up) in a view
  /// of `viewW` x `viewH` pixels; true when the panel took it. A release on the close control
  /// that the press also began on closes the panel.
  bool Touch(bool down, float x, float y, float viewW, float viewH);
  /// The close control's rectangle in view pixels (origin bottom-left, y up).
  static Rect CloseControl(float viewW, float viewH);
  /// Calls the closed video's callback with its result, if one closed since the last call.
  void DeliverResult();

 private:
  bool showing_ = false;
  bool armed_ = false;
  float elapsed_ = 0;
  std::function<void(AdResult)> done_;
  std::optional<AdResult> result_;
  std::function<void(AdResult)> closed_;
};

}  // namespace gloop
