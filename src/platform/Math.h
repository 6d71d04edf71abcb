#pragma once
// Vectors and colours of 32-bit floats: the game's arithmetic is float throughout so that
// its figures match to the last bit on every backend.
#include <cmath>
#include <cstdint>
#include <limits>

namespace gloop {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  Vec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  constexpr bool operator==(const Vec2&) const = default;
  /// Euclidean length in the vector's own units.
  float Length() const { return std::sqrt(x * x + y * y); }
  /// Unit vector in the same direction; the zero vector stays zero (never NaN).
  Vec2 Normalized() const {
    float l = Length();
    return l > 1e-5f ? Vec2{x / l, y / l} : Vec2{};
  }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  Vec3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
  /// Euclidean length, depth included.
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  /// Unit vector in the same direction; the zero vector stays zero (never NaN).
  Vec3 Normalized() const {
    float l = Length();
    return l > 1e-5f ? Vec3{x / l, y / l, z / l} : Vec3{};
  }
  /// Component-wise product (used for scales).
  constexpr Vec3 Scaled(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
};

/// Red, green, blue, alpha; components may exceed 1 for glowing things.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr bool operator==(const Color&) const = default;
};

constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180.0f;

inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// The game's own rounding and limits. Its components expose them under their own names (a
// slime's `Round`, a camera's `Clamp`); they all call these, so every copy rounds alike.

/// Magnitude; −0 gives +0.
constexpr float Abs(float v) { return v > 0 ? v : -v; }
/// `v`, or `max` when `v` is not below it: an upper limit only.
constexpr float AtMost(float v, float max) { return v < max ? v : max; }
/// `v`, or `min` when `v` is not above it: a lower limit only.
constexpr float AtLeast(float v, float min) { return v > min ? v : min; }
/// Nearest whole number, halves away from zero (2.5 → 3, −2.5 → −3); infinities stay.
inline float RoundHalfAway(float v) {
  float t = std::trunc(v);
  if (Abs(v - t) >= 0.5f) t += v > 0 ? 1.0f : -1.0f;
  return t;
}
/// Nearest whole number, exact halves toward zero (2.5 → 2, −2.5 → −2, 2.6 → 3); infinities stay.
inline float RoundHalfTowardZero(float v) {
  float t = std::trunc(v);
  if (Abs(v - t) > 0.5f) t += v > 0 ? 1.0f : -1.0f;
  return t;
}
/// A whole float as a 32-bit integer: NaN gives 0, values beyond the integers saturate rather
/// than overflow the conversion.
inline int32_t WholeToInt32(float t) {
  if (std::isnan(t)) return 0;
  constexpr float kMax = 2147483520.0f;  // the largest float below 2^31
  if (t >= kMax) return std::numeric_limits<int32_t>::max();
  if (t <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(t);
}
/// `RoundHalfAway` as a 32-bit integer, saturating like `WholeToInt32`.
inline int32_t RoundToInt32(float v) { return WholeToInt32(RoundHalfAway(v)); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline Color Lerp(Color a, Color b, float t) { return a + (b - a) * t; }

}  // namespace gloop
