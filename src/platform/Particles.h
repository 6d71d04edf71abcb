#pragma once
// Particle emitters: a stream and/or a burst of short-lived dots, simulated by the world
// after the late frame steps so every backend draws the same particles.
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Render.h"

namespace gloop {

class ParticleEmitter : public Component {
 public:
  GLOOP_COMPONENT(ParticleEmitter)
  struct Particle {
    Vec3 position;  // world units (world space) or local to the emitter
    Vec3 velocity;  // world units per second
    float age = 0, lifetime = 1, size = 0.1f;
    Color color;
  };
  // Settings (scene data).
  /// Each particle's picture (the game's library must have a recipe for it).
  Picture picture{"dot"};
  /// Colour of newly emitted particles.
  Color startColor{1, 1, 1, 1};
  /// Particles emitted per second while playing.
  float rate = 20;
  /// Particles emitted at once by Play().
  int burst = 0;
  /// Lifetime in seconds, and start speed in world units per second.
  float lifetime = 0.5f, startSpeed = 1, startSize = 0.2f;
  /// Size factor at the end of a particle's life.
  float endSizeFactor = 0;
  /// Random spread of emission directions in degrees around `direction`.
  float spreadDegrees = 360;
  Vec2 direction{0, 1};
  /// Radius of the emission circle, world units.
  float shapeRadius = 0;
  /// Acceleration, world units per second squared.
  Vec2 gravity{0, 0};
  /// Particles stay where they were emitted in the world (true) or move with the emitter.
  bool worldSpace = true;
  /// Whether to start playing when the object wakes.
  bool playOnAwake = false;
  int sortingOrder = -1;
  /// Drawn after the interface layer, over it, like a sprite's `overInterface`.
  bool overInterface = false;
  /// Stops emitting by itself after this many seconds of playing (0: never).
  float duration = 0;

  void Awake() override;
  /// Starts emitting (and fires the burst).
  void Play();
  /// Stops emitting; live particles fade out on their own.
  void Stop();
  bool isPlaying() const { return playing_; }
  /// Whether any particle is alive or the emitter still plays.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  /// The live particles. Transient: the list changes at every `Simulate`, `Play` and `Stop`; do
  /// not keep the reference past the frame's drawing.
  const std::vector<Particle>& particles() const { return particles_; }
  /// Advances the particles by `dt` seconds (called by the world).
  void Simulate(float dt);
  void DumpState(StateWriter& w) const override;
  void ListContent(ContentNames& names) const override { names.pictures.push_back(picture.name); }

 private:
  void Emit(int count);
  float NextRandom();
  std::vector<Particle> particles_;
  bool playing_ = false;
  float accumulator_ = 0, playedFor_ = 0;
  uint32_t rng_ = 0x9e3779b9u;
};

/// A bloom post-effect over the camera: colours above 1 spill light around them while on.
class Bloom : public Component {
 public:
  GLOOP_COMPONENT(Bloom)
  /// How strongly the excess above 1 spreads.
  float intensity = 1;
};

}  // namespace gloop
