// The turn counts fixed steps, not time, so it looks the same at any frame rate. Its steps of
// 0.02 add up to just under 1 after 50 of them, so the 51st blends a touch past the new colour
// and the 52nd lands on it exactly and ends the turn.
#include "game/score/BackgroundControl.h"

#include "platform/Camera.h"
#include "platform/State.h"

namespace gloop {

void BackgroundControl::Start() {
  needTransition = false;
  setColor(defaultColor);
}

void BackgroundControl::setColor(Color clr) {
  if (LeftBorder) LeftBorder->color = clr;
  if (RightBorder) RightBorder->color = clr;
  if (mainCam) mainCam->clearColor = clr;
  if (barMaterial) barMaterial->color = (clr * 10.0f) * 0.7f;
}

void BackgroundControl::StartColorTransition(Color clr) {
  ++colorTransitionCalls;
  prevColor = LeftBorder ? LeftBorder->color : nextColor;
  nextColor = clr;
  needTransition = true;
  lerpValue = 0;
}

void BackgroundControl::FixedUpdate() {
  if (!needTransition) return;
  if (lerpValue < 1) {
    lerpValue += 0.02f;
    setColor(prevColor * (1 - lerpValue) + nextColor * lerpValue);
  } else {
    setColor(nextColor);
    needTransition = false;
  }
}

void BackgroundControl::DumpState(StateWriter& w) const {
  w.Field("colorTransitionCalls", colorTransitionCalls);
  w.Field("needTransition", needTransition);
  w.Field("lerpValue", lerpValue);
  w.Field("nextColor", nextColor);
}

}  // namespace gloop
