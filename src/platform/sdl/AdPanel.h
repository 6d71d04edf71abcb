#pragma once
// The desktop's stand-in for a rewarded video: a panel over the game view that counts down five
// seconds and has a close control. Closed before the end the video counts as skipped, after it
// as finished. While it shows it takes every click and touch, as a real video covers the game.
#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Services.h"

namespace gloop {

class TextCache;

class AdPanel {
 public:
  /// Seconds the video lasts before its reward is earned.
  static constexpr float kLength = 5;

  AdPanel();
  ~AdPanel();
  AdPanel(const AdPanel&) = delete;
  AdPanel& operator=(const AdPanel&) = delete;

  /// Opens the panel; `done` is called once, from `DeliverResult`, after it closes.
  void Show(std::function<void(AdResult)> done);
  bool showing() const { return showing_; }
  /// Seconds shown so far.
  float elapsed() const { return elapsed_; }
  /// Counts `seconds` of real time while the panel shows.
  void Advance(float seconds);
  /// A press (down) or release (up) at a view point (pixels, origin bottom-left, y up) in a view
  /// of `viewSize` pixels; true when the panel took it. A release on the close control that the
  /// press also began on closes the panel.
  bool Touch(bool down, float x, float y, float viewW, float viewH);
  /// The close control's rectangle in view pixels (origin bottom-left, y up): x, y, w, h.
  SDL_FRect CloseRect(float viewW, float viewH) const;
  /// Calls the closed video's callback with its result, if one closed since the last call.
  void DeliverResult();
  /// Draws the panel over the view `view` (renderer output pixels).
  void Draw(SDL_Renderer* renderer, SDL_Rect view, const std::string& fontPath);

 private:
  bool showing_ = false;
  bool armed_ = false;
  float elapsed_ = 0;
  std::function<void(AdResult)> done_;
  std::optional<AdResult> result_;
  std::function<void(AdResult)> closed_;
  std::unique_ptr<TextCache> text_;
  SDL_Renderer* textRenderer_ = nullptr;
};

}  // namespace gloop
