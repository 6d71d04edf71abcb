#pragma once
// Random numbers for the game: one seeded generator per world so a replayed script gives
// the same course, and 2D Perlin noise for the pellets' wavy line.
#include <cstdint>

namespace gloop {

class Random {
 public:
  explicit Random(uint32_t seed = 1) { Seed(seed); }
  /// Restarts the sequence from seed.
  void Seed(uint32_t seed);
  /// Uniform in [0, 1], both ends included.
  float Value();
  /// Uniform in [min, max], both ends included.
  float Range(float min, float max);
  /// Uniform integer in [min, max), the upper end excluded; min when max <= min.
  int32_t RangeExclusive(int32_t min, int32_t max);
  /// Uniform integer in [min, max], both ends included; min when max <= min.
  int32_t RangeInclusive(int32_t min, int32_t max);
  /// Maps 24 random bits (0 .. 2^24-1) onto [0, 1]: 0 gives exactly 0, all ones exactly 1.
  static float UnitFromBits(uint32_t bits24);

 private:
  uint64_t Next();
  uint64_t state_[2]{};
};

/// Classic 2D Perlin noise remapped to about 0..1 (0.5 at lattice points); deterministic,
/// the same for every seed, as the game expects of its noise.
float PerlinNoise(float x, float y);

}  // namespace gloop
