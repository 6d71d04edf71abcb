#include "game/slime/SlimeScaling.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/State.h"
#include "platform/World.h"

namespace gloop {

void SlimeScaling::Start() {
  // The scene decides how big the slime starts.
  scale = slime->localScale.x;
}

void SlimeScaling::Update() {
  float h = Clamp(world().time().deltaTime, deltaLimit);

  // The drawn size swells toward the logical size and overshoots a little; the spring figures
  // are per 1/70 s so the swell looks the same at any frame rate.
  float raw = GetRawScale();
  speed = speed + h * ((scale - raw) * 0.4f * 30.0f);
  speed = speed * std::pow(0.9f, h * 70.0f);
  raw = raw + h * (speed * 60.0f);
  Vec2 drawn = right * raw + up * raw;
  slime->localScale = Vec3(drawn, 0);

  // The squish rings back through zero to the other shape before it settles.
  sSpeed = sSpeed + h * (squishValue * -0.4f * 30.0f);
  sSpeed = sSpeed * std::pow(0.85f, h * 70.0f);
  squishValue = squishValue + h * (sSpeed * 60.0f);
  Vec3 ls = slime->localScale;
  slime->localScale = Vec3(ls.x - squishValue, ls.y + squishValue, 1);
}

float SlimeScaling::GetRawScale() const { return (slime->localScale.x + slime->localScale.y) * 0.5f; }

void SlimeScaling::SetRawScale(float value) { scale = value; }

void SlimeScaling::SetScale(float addition) {
  // A small slime gains more from a pellet than a big one. A slime that has shrunk to nothing
  // would divide by zero here; an endless size is no growth, so it is refused like a size of 0.
  float grown = scale + (addition - scale) / (scale * 0.5f);
  if (!(grown > 0) || !std::isfinite(grown)) return;
  Pulse(1.13f);
  scale = grown;
  speed = speed + 0.12f;
}

void SlimeScaling::SetSquishValue(float value) { squishValue = std::min(value, 0.42f) * scale * 0.8f; }

void SlimeScaling::Pulse(float factor) { slime->localScale = slime->localScale * factor; }

float SlimeScaling::Clamp(float value, float max) { return AtMost(value, max); }

void SlimeScaling::DumpState(StateWriter& w) const {
  w.Field("scale", scale);
  w.Field("squishValue", squishValue);
  w.Field("speed", speed);
  w.Field("sSpeed", sSpeed);
}

}  // namespace gloop
