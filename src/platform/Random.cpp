#include "platform/Random.h"

#include <array>
#include <cmath>

namespace gloop {

namespace {

uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Ken Perlin's permutation from his improved noise (2002).
constexpr std::array<uint8_t, 256> kPermutation = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

constexpr bool IsPermutation(const std::array<uint8_t, 256>& p) {
  std::array<bool, 256> seen{};
  for (uint8_t v : p) {
    if (seen[v]) return false;
    seen[v] = true;
  }
  return true;
}
static_assert(IsPermutation(kPermutation), "noise table must hold every byte exactly once");

inline int Hash(int i) { return kPermutation[static_cast<size_t>(i & 255)]; }

// The cell index wrapped to the 256-entry table; exact for negative and far-off cells.
inline int Wrap256(float cell) {
  float m = std::fmod(cell, 256.0f);
  if (m < 0.0f) m += 256.0f;
  return static_cast<int>(m) & 255;
}

inline float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

inline float Lerp(float a, float b, float t) { return a + t * (b - a); }

// One of the four diagonals (±1, ±1): with these the sum stays within [-1, 1].
inline float Grad(int hash, float x, float y) {
  switch (hash & 3) {
    case 0:
      return x + y;
    case 1:
      return -x + y;
    case 2:
      return x - y;
    default:
      return -x - y;
  }
}

}  // namespace

void Random::Seed(uint32_t seed) {
  uint64_t x = seed;
  state_[0] = SplitMix64(x);
  state_[1] = SplitMix64(x);
  // An all-zero state would stay zero forever.
  if (state_[0] == 0 && state_[1] == 0) state_[1] = 1;
}

uint64_t Random::Next() {
  // xorshift128+
  uint64_t s1 = state_[0];
  const uint64_t s0 = state_[1];
  const uint64_t result = s0 + s1;
  state_[0] = s0;
  s1 ^= s1 << 23;
  state_[1] = s1 ^ s0 ^ (s1 >> 18) ^ (s0 >> 5);
  return result;
}

float Random::UnitFromBits(uint32_t bits24) {
  // Dividing by 2^24 - 1 (not 2^24) is what lets the top value land on 1 exactly.
  return static_cast<float>(bits24 & 0xFFFFFFu) / 16777215.0f;
}

float Random::Value() { return UnitFromBits(static_cast<uint32_t>(Next() >> 40)); }

float Random::Range(float min, float max) {
  // std::lerp gives exactly max at t == 1 and never leaves [min, max], which plain
  // min + (max - min) * t cannot promise in float.
  return std::lerp(min, max, Value());
}

namespace {

// Uniform in [0, span) for 1 <= span <= 2^32, using the generator's strong high bits and
// rejecting the few values that would favour the low end.
template <typename Gen>
uint32_t Below(Gen&& next32, uint64_t span) {
  if (span > 0xFFFFFFFFull) return next32();
  const uint32_t s = static_cast<uint32_t>(span);
  const uint32_t threshold = static_cast<uint32_t>(0u - s) % s;  // 2^32 mod s
  for (;;) {
    uint32_t r = next32();
    if (r >= threshold) return r % s;
  }
}

}  // namespace

int32_t Random::RangeExclusive(int32_t min, int32_t max) {
  if (max <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  uint32_t r = Below([this] { return static_cast<uint32_t>(Next() >> 32); }, span);
  return static_cast<int32_t>(static_cast<int64_t>(min) + r);
}

int32_t Random::RangeInclusive(int32_t min, int32_t max) {
  if (max <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min) + 1;
  uint32_t r = Below([this] { return static_cast<uint32_t>(Next() >> 32); }, span);
  return static_cast<int32_t>(static_cast<int64_t>(min) + r);
}

float PerlinNoise(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;  // no cell to look up
  const float fx = std::floor(x);
  const float fy = std::floor(y);
  const int xi = Wrap256(fx);
  const int yi = Wrap256(fy);
  x -= fx;
  y -= fy;
  const float u = Fade(x);
  const float v = Fade(y);

  const int a = Hash(xi) + yi;
  const int b = Hash(xi + 1) + yi;
  const float n = Lerp(Lerp(Grad(Hash(a), x, y), Grad(Hash(b), x - 1.0f, y), u),
                       Lerp(Grad(Hash(a + 1), x, y - 1.0f), Grad(Hash(b + 1), x - 1.0f, y - 1.0f), u), v);
  const float out = 0.5f + 0.5f * n;
  // The diagonal gradients bound n by 1; the clamp only catches float rounding at the peak.
  return out < 0.0f ? 0.0f : (out > 1.0f ? 1.0f : out);
}

}  // namespace gloop
