#pragma once
// Whole-number arithmetic that stops at the 32-bit limits instead of overflowing: counts the
// player can push far (gems, milestone scores) or edit in the store file must never wrap.
#include <cstdint>
#include <limits>

namespace gloop {

/// a + b, held at INT32_MIN or INT32_MAX when the true sum lies beyond them.
constexpr int32_t SaturatingAdd(int32_t a, int32_t b) {
  const int64_t sum = static_cast<int64_t>(a) + static_cast<int64_t>(b);
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(sum);
}

/// a − b, held at the 32-bit limits like `SaturatingAdd`.
constexpr int32_t SaturatingSub(int32_t a, int32_t b) {
  const int64_t diff = static_cast<int64_t>(a) - static_cast<int64_t>(b);
  if (diff > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (diff < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(diff);
}

}  // namespace gloop
