/*
 * Writes floating-point values as short text and reads text back under strict rules. Shortest
 * tries ever more digits until the text reads back to the same value, then keeps the shorter of
 * two layouts. The readers accept a string only as a whole and leave `out` alone when they refuse
 * it. ReadNumber uses std::from_chars where the library has it for floats and ReadFloatText
 * elsewhere, then turns away what is not finite.
 */
#include "platform/FloatText.h"

#include <cctype>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace gloop {

namespace {

// The unnamed argument only picks the overload. A float must be read back as a float: "0.1" read
// as a double differs from 0.1f widened, and would cost needless digits.
float ReadBack(const char* s, float) { return std::strtof(s, nullptr); }
double ReadBack(const char* s, double) { return std::strtod(s, nullptr); }

// The fewest digits that read back to `v`, from correctly rounded "%.*e" forms, then laid out
// plainly or with an exponent.
template <typename T>
std::string Shortest(T v, int maxDigits) {
  // Negative zero equals zero, so only the sign bit tells them apart.
  if (v == 0) return std::signbit(v) ? "-0" : "0";
  char buf[512];
  int digits = 1;
  for (; digits < maxDigits; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(v));
    if (ReadBack(buf, T{}) == v) break;
  }
  // The loop can end without trying maxDigits, so that form is written here; 9 digits for a float
  // and 17 for a double are enough to round-trip.
  std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(v));
  // buf: [-]d[.ddd]e±XX
  std::string text = buf;
  const bool negative = text[0] == '-';
  const size_t e = text.find('e');
  std::string significand;
  for (size_t i = negative ? 1 : 0; i < e; ++i)
    if (text[i] != '.') significand += text[i];
  const int exponent = std::atoi(text.c_str() + e + 1);
  const int n = static_cast<int>(significand.size());

  std::string scientific = significand.substr(0, 1);
  if (n > 1) scientific += "." + significand.substr(1);
  char expText[16];
  std::snprintf(expText, sizeof expText, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
  scientific += expText;

  std::string plain;
  if (exponent >= n - 1) {
    // A whole number is set with all its digits, as the value holds them exactly.
    std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(negative ? -v : v));
    plain = buf;
  } else if (exponent < 0) {
    plain = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + significand;
  } else {
    plain = significand.substr(0, static_cast<size_t>(exponent + 1)) + "." +
            significand.substr(static_cast<size_t>(exponent + 1));
  }
  // For 0.00035 both "0.00035" and "3.5e-04" take seven characters, and the tie goes to the plain
  // form.
  const std::string& best = plain.size() <= scientific.size() ? plain : scientific;
  return negative ? "-" + best : best;
}

}  // namespace

std::string ShortestText(float v) { return Shortest(v, 9); }

bool ReadFloatText(std::string_view s, float& out) {
  // strtof also takes blanks, a plus and hexadecimal: only the decimal form is let through.
  size_t i = s.empty() || s[0] != '-' ? 0 : 1;
  std::string word;
  for (size_t j = i; j < s.size(); ++j) word += static_cast<char>(std::tolower(static_cast<unsigned char>(s[j])));
  if (word == "inf" || word == "infinity" || word == "nan") {
    out = std::strtof(std::string(s).c_str(), nullptr);
    return true;
  }
  // A digit on either side of the point is enough: "5." and ".5" pass, "." does not.
  bool digit = false;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) digit = true;
  if (i < s.size() && s[i] == '.')
    for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) digit = true;
  if (!digit) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    // An exponent without digits is not consumed, so "1e" fails the whole-text check below.
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '-' || s[j] == '+')) ++j;
    bool expDigit = false;
    for (; j < s.size() && s[j] >= '0' && s[j] <= '9'; ++j) expDigit = true;
    if (expDigit) i = j;
  }
  if (i != s.size()) return false;
  // strtof needs a terminating null, which a string_view does not promise.
  const std::string text(s);
  // strtof sets errno only on trouble, so a stale ERANGE would refuse a good number.
  errno = 0;
  const float v = std::strtof(text.c_str(), nullptr);
  if (errno == ERANGE) return false;  // beyond a float, as std::from_chars refuses it
  out = v;
  return true;
}

bool ReadNumber(std::string_view s, float& out) {
  float v = 0;
#if defined(__cpp_lib_to_chars)
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
#else
  if (!ReadFloatText(s, v)) return false;
#endif
  // Both readers let "inf" and "nan" through, so they are stopped here.
  if (!std::isfinite(v)) return false;
  out = v;
  return true;
}

bool ReadWholeNumber(std::string_view s, int64_t lo, int64_t hi, int64_t& out) {
  int64_t v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars stops at the first character it cannot use, so "12a" is caught by the pointer test
  // and a value too big for 64 bits by the error code.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v < lo || v > hi) return false;
  out = v;
  return true;
}

std::string ShortestText(double v) { return Shortest(v, 17); }

}  // namespace gloop
