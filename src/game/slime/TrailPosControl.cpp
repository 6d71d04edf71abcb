#include "game/slime/TrailPosControl.h"

#include "game/slime/SlimeControl.h"
#include "game/slime/SlimeScaling.h"
#include "platform/GameObject.h"
#include "platform/State.h"

namespace gloop {

void TrailPosControl::Start() { frameNum = 0; }

void TrailPosControl::Update() {
  // Moved only every seventh frame, so the trail lags a little behind a turn.
  if (frameNum < 6) {
    ++frameNum;
    return;
  }
  Vec2 o{0, 0};
  if (slime && slime->slimeScale) {
    const Vec2 v = slime->GetSpeed().xy();
    const float len = v.Length();
    // Just inside the slime's outline, opposite to its motion; at the centre when it is slow.
    if (len > 1) o = v * ((0.1f - 0.5f * slime->slimeScale->GetRawScale()) / len);
  }
  gameObject().localPosition = {o.x, o.y, 0};
  frameNum = 0;
}

void TrailPosControl::DumpState(StateWriter& w) const { w.Field("frameNum", frameNum); }

}  // namespace gloop
