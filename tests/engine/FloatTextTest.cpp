// The web build formats and reads numbers without std::to_chars / std::from_chars for floating
// point; its dumps and scripts must read exactly as the native ones, so its own routines are
// held against the standard ones here.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "platform/FloatText.h"

namespace gloop {
namespace {

template <typename T>
std::string Standard(T v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

TEST(FloatText, ShortestTextMatchesToChars) {
  const float floats[] = {0.0f,
                          -0.0f,
                          1.0f,
                          -1.0f,
                          0.1f,
                          0.5f,
                          1.0f / 3,
                          100.0f,
                          1e7f,
                          1.5e7f,
                          123456789.0f,
                          1e-5f,
                          1.25e-7f,
                          3.4028235e38f,
                          std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::denorm_min(),
                          16777216.0f,
                          0.016666668f,
                          59.999996f};
  for (float v : floats) {
    SCOPED_TRACE(Standard(v));
    EXPECT_EQ(ShortestText(v), Standard(v));
  }
  const double doubles[] = {
      0.0, 0.1, 1.0 / 3, 1e21, 1e22, 123456.789, 5e-324, 1.7976931348623157e308, 0.016666666666666666};
  for (double v : doubles) {
    SCOPED_TRACE(Standard(v));
    EXPECT_EQ(ShortestText(v), Standard(v));
  }
  // Random bit patterns reach every exponent and the odd rounding boundary.
  std::mt19937 rng(12345);
  int mismatches = 0;
  for (int i = 0; i < 40000 && mismatches < 5; ++i) {
    float f = std::bit_cast<float>(static_cast<uint32_t>(rng()));
    if (!std::isfinite(f)) continue;
    if (ShortestText(f) != Standard(f)) {
      ++mismatches;
      ADD_FAILURE() << "float bits " << std::bit_cast<uint32_t>(f) << ": " << ShortestText(f) << " vs " << Standard(f);
    }
    double d = std::bit_cast<double>((static_cast<uint64_t>(rng()) << 32) | rng());
    if (std::isfinite(d) && ShortestText(d) != Standard(d)) {
      ++mismatches;
      ADD_FAILURE() << "double " << Standard(d) << ": " << ShortestText(d);
    }
  }
}

TEST(FloatText, ReadFloatTextMatchesFromChars) {
  const char* texts[] = {"0",  "-0",    "1.5",   "-2.25", "540", ".5",   "5.",  "1e3", "1E-3", "2.5e+2",
                         "1e", "1e+",   "+1",    " 1",    "1 ",  "0x10", "inf", "nan", "-",    ".",
                         "",   "1.2.3", "1e400", "1e-60", "--1", "1f",   "e5",  "-.5", "7e-46"};
  for (const char* t : texts) {
    SCOPED_TRACE(std::string("'") + t + "'");
    const std::string_view s(t);
    float expected = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), expected);
    const bool standardOk = r.ec == std::errc() && r.ptr == s.data() + s.size();
    float got = 0;
    ASSERT_EQ(ReadFloatText(s, got), standardOk);
    if (standardOk) {
      EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(expected));
    }
  }
}

// Every command line and script reads its numbers with these: a text means one thing
// everywhere, and what from_chars refuses (blanks, a plus, hexadecimal) no reader takes.
TEST(FloatText, NumbersFromTextAreReadOneWay) {
  struct Case {
    const char* text;
    bool number;  // ReadNumber takes it
    bool whole;   // ReadWholeNumber takes it within -5..5
  };
  const Case cases[] = {
      {"3", true, true},     {"-5", true, true},     {"5", true, true},      {"6", true, false},
      {"-6", true, false},   {"-0", true, true},     {"2.5", true, false},   {"1e0", true, false},
      {" 1", false, false},  {"1 ", false, false},   {"+1", false, false},   {"0x1", false, false},
      {"0x1p0", false, false}, {"inf", false, false}, {"nan", false, false}, {"1e40", false, false},
      {"", false, false},    {"-", false, false},    {"99999999999999999999", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.text + "'");
    float f = 7;
    EXPECT_EQ(ReadNumber(c.text, f), c.number);
    if (!c.number) {
      EXPECT_EQ(f, 7) << "a refused text leaves the number alone";
    }
    int64_t n = 7;
    EXPECT_EQ(ReadWholeNumber(c.text, -5, 5, n), c.whole);
    if (c.whole) {
      EXPECT_EQ(static_cast<float>(n), std::stof(c.text));
    }
  }
}

}  // namespace
}  // namespace gloop
