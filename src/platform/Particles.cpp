#include "platform/Particles.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/State.h"
#include "platform/World.h"

namespace gloop {

void ParticleEmitter::Awake() {
  // Each emitter has its own generator so particles never disturb the game's random course.
  rng_ = 0x9e3779b9u ^ static_cast<uint32_t>(gameObject().order() * 2654435761u);
  // Room for a burst and a stream's full life, with a frame's emission to spare, taken as the
  // emitter wakes: the frames of play then emit without allocating.
  const float streamed = std::max(0.0f, rate) * std::max(0.0f, lifetime);
  particles_.reserve(static_cast<size_t>(std::max(0, burst)) + static_cast<size_t>(std::ceil(streamed)) + 4);
  if (playOnAwake) Play();
}

float ParticleEmitter::NextRandom() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return static_cast<float>(rng_ & 0xffffff) / static_cast<float>(0xffffff);
}

void ParticleEmitter::Play() {
  // An emitter is ticked by the world from its first play until its last particle is gone.
  world().RegisterTicker(this, true);
  playing_ = true;
  playedFor_ = 0;
  accumulator_ = 0;
  if (burst > 0) Emit(burst);
}

void ParticleEmitter::Stop() { playing_ = false; }

void ParticleEmitter::Emit(int count) {
  Vec3 origin = worldSpace ? gameObject().position() : Vec3{};
  // Emitters face the way their object is turned.
  float base = std::atan2(direction.y, direction.x) + gameObject().worldRotationZ() * kDegToRad;
  for (int i = 0; i < count; ++i) {
    float ang = base + (NextRandom() - 0.5f) * spreadDegrees * kDegToRad;
    float rad = shapeRadius * std::sqrt(NextRandom());
    float pa = NextRandom() * 2 * kPi;
    Particle p;
    p.position = origin + Vec3{std::cos(pa) * rad, std::sin(pa) * rad, 0};
    float sp = startSpeed * (0.6f + 0.4f * NextRandom());
    p.velocity = {std::cos(ang) * sp, std::sin(ang) * sp, 0};
    p.lifetime = lifetime * (0.7f + 0.3f * NextRandom());
    p.size = startSize;
    p.color = startColor;
    particles_.push_back(p);
  }
}

void ParticleEmitter::Simulate(float dt) {
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity += Vec3{gravity.x, gravity.y, 0} * dt;
    p.position += p.velocity * dt;
  }
  particles_.erase(
      std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
      particles_.end());
  if (playing_ && isActiveAndEnabled()) {
    playedFor_ += dt;
    accumulator_ += rate * dt;
    int n = static_cast<int>(accumulator_);
    accumulator_ -= static_cast<float>(n);
    if (n > 0) Emit(n);
    if (duration > 0 && playedFor_ >= duration) playing_ = false;
  }
  if (!IsAlive()) world().RegisterTicker(this, false);
}

void ParticleEmitter::DumpState(StateWriter& w) const {
  w.Field("isPlaying", playing_);
  w.Field("particles", static_cast<int>(particles_.size()));
  w.Field("startColor", startColor);
}

}  // namespace gloop
