/*
 * Fills in the title's score labels once, then polls touch 0 each frame until a long enough drag
 * starts the exit animations. `Update` relies on `touchDown` to refresh `curPos` before it anchors
 * or measures, and `hasTap` ends the polling for good.
 */
#include "frontend/TitleControl.h"

#include <string>

#include "game/score/ScoreTracker.h"
#include "platform/Animation.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/State.h"
#include "platform/Store.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace gloop {

void TitleControl::Start() {
  hasTap = false;
  hold = false;
  if (highscoreText) highscoreText->text = std::to_string(world().store().GetInt(ScoreTracker::HS, 0));
  // The run that just ended, beside the best, so a player sees what the last try was worth.
  const int32_t last = world().store().GetInt(ScoreTracker::lastKey, -1);
  // The default of -1 marks that no run is stored, so a stored score of 0 still shows.
  if (lastScore) lastScore->SetActive(last >= 0);
  if (last >= 0) {
    if (lastScoreText) lastScoreText->text = std::to_string(last);
    if (bestScore) bestScore->offset = pairedOffset;
  }
  if (hiddenWhileShown) hiddenWhileShown->SetActive(false);
}

bool TitleControl::touchDown() {
  const Input& input = world().input();
  if (input.touchCount() == 0) return false;
  // Without a camera `curPos` never changes, so the measured distance stays 0.
  if (mainCam) {
    const Vec2 screen = input.GetTouch(0).position;
    // A point 10 units in front of the camera: the gameplay plane.
    const Vec3 p = mainCam->ScreenToWorld({screen.x, screen.y, 10});
    curPos = {p.x, p.y};
  }
  return true;
}

void TitleControl::Update() {
  if (hasTap) {
    hold = false;
    return;
  }
  if (!touchDown()) {
    hold = false;
    return;
  }
  // Lifting the finger clears `hold`, so each new touch anchors afresh and short drags don't add
  // up.
  if (!hold) {
    hold = true;
    initPos = curPos;
  }
  // Straight-line distance: moving 0.8 across and 0.8 up gives about 1.13 and dismisses.
  if ((curPos - initPos).Length() > dismissDistance) {
    if (anim) anim->SetTrigger(exitTrigger);
    if (camAnim) camAnim->SetTrigger(cameraTrigger);
    if (hiddenWhileShown) hiddenWhileShown->SetActive(true);
    // Keeps the triggers from firing again while the finger stays down.
    hasTap = true;
  }
}

void TitleControl::EndTitle() { world().Destroy(gameObject()); }

void TitleControl::DumpState(StateWriter& w) const {
  w.Field("hasTap", hasTap);
  w.Field("hold", hold);
  w.Field("initPos", initPos);
  w.Field("curPos", curPos);
}

}  // namespace gloop
