/*
 * Runs one video panel from opening to result. Show stores the callback, Advance adds up the time,
 * and a press and release on the close control settle the result in Touch. The callback then waits
 * for DeliverResult, so Touch itself runs none.
 */
#include "platform/SimulatedVideo.h"

#include "platform/SessionRecorder.h"
#include "platform/TouchTracker.h"
#include "platform/World.h"

namespace gloop {

void SimulatedVideo::Show(std::function<void(AdResult)> done) {
  // A second request while one shows is refused at once, as a busy service would.
  if (showing_) {
    if (done) done(AdResult::Failed);
    return;
  }
  showing_ = true;
  armed_ = false;
  elapsed_ = 0;
  done_ = std::move(done);
}

void SimulatedVideo::Offer(bool adsOn, TouchTracker& touches, SessionRecorder* recorder, const World* world,
                           std::function<void(AdResult)> done) {
  if (!adsOn) {
    if (done) done(AdResult::Failed);
    return;
  }
  touches.LiftAll();
  // Both raw pointers are held until delivery, so their objects must outlive an open video.
  Show([recorder, world, done = std::move(done)](AdResult result) {
    // It closes at the start of a frame (BeginFrame), before that frame's count goes up.
    if (recorder && world) recorder->VideoClosed(world->time().frameCount + 1, result);
    if (done) done(result);
  });
}

void SimulatedVideo::Advance(float seconds) {
  if (showing_) elapsed_ += seconds;
}

SimulatedVideo::Rect SimulatedVideo::CloseControl(float viewW, float viewH) {
  // Sizes follow the width alone: a 540 x 960 view gives k = 0.5, side 65, margin 20 and corner
  // (455, 875).
  const float k = viewW / 1080.0f, side = 130 * k, margin = 40 * k;
  return {viewW - margin - side, viewH - margin - side, side, side};
}

bool SimulatedVideo::Touch(bool down, float x, float y, float viewW, float viewH) {
  if (!showing_) return false;
  const Rect c = CloseControl(viewW, viewH);
  const bool inside = x >= c.x && x <= c.x + c.w && y >= c.y && y <= c.y + c.h;
  if (down) {
    armed_ = inside;
  } else {
    if (armed_ && inside) {
      showing_ = false;
      result_ = elapsed_ >= kLength ? AdResult::Finished : AdResult::Skipped;
      // Moved aside so that a Show before delivery cannot overwrite it.
      closed_ = std::move(done_);
      done_ = nullptr;
    }
    armed_ = false;
  }
  return true;
}

void SimulatedVideo::DeliverResult() {
  if (!result_) return;
  const AdResult r = *result_;
  // Cleared before the call, so a callback may open another video or re-enter without a second
  // delivery.
  result_.reset();
  auto done = std::move(closed_);
  closed_ = nullptr;
  if (done) done(r);
}

}  // namespace gloop
