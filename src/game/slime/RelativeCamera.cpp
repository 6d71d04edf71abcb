#include "game/slime/RelativeCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Particles.h"
#include "platform/State.h"
#include "platform/World.h"

namespace gloop {

void RelativeCamera::Start() {
  isShake = false;
  staticDefualt = gameObject().localPosition.xy();
  defualt = staticDefualt;
  speed = {0, 0};
  RegisterInstance();
  world().time().targetFrameRate = 60;
}

void RelativeCamera::LateUpdate() {
  const float dt = world().time().deltaTime;
  Vec2 o{0, 0};
  if (slime) {
    const Vec3 s = slime->position();
    // A ninth of the swing and a third of the climb; far below the screen it stops following.
    o = {s.x * 0.11111111f, std::max(s.y + 3.0f, -3.0f) * 0.33333334f};
  }
  // The follow rides on the base position as it stood before this frame's shake.
  const Vec3 placed{defualt.x + o.x, defualt.y + o.y, -10};
  if (isShake) {
    const float h = Clamp(dt, deltaLimit);
    defualt += speed * 70.0f * h;
    const Vec2 e = (staticDefualt - defualt) * 0.083333336f;
    speed += e * 70.0f * h;
    speed *= std::pow(0.87f, 70.0f * h);
  }
  gameObject().localPosition = placed;
}

void RelativeCamera::DumpState(StateWriter& w) const {
  w.Field("isShake", isShake);
  w.Field("defualt", defualt);
  w.Field("speed", speed);
}

void RelativeCamera::AddSpeed(Vec3 spd) {
  speed = (spd.Normalized() * 1.2f).xy();
  isShake = true;
}

void RelativeCamera::setBloom(Bloom* post) {
  bloom = post;
  hasBloom = true;
}

void RelativeCamera::setBloom(bool value) {
  if (hasBloom && bloom) bloom->SetEnabled(value);
}

void RelativeCamera::EnableBloom() {
  if (instance) instance->setBloom(true);
}

void RelativeCamera::DisableBloom() {
  if (instance) instance->setBloom(false);
}

float RelativeCamera::Clamp(float value, float max) { return AtMost(value, max); }

}  // namespace gloop
