#pragma once
// Numbers as the shortest text that reads back to the same value, and text read as a number,
// for standard libraries that do not yet format or read floating point with std::to_chars and
// std::from_chars (the web toolchain's). Gives the same
// characters as std::to_chars(first, last, value): the fewest significant digits that round-trip,
// set plainly or with an exponent, whichever is shorter (plainly on a tie).
#include <cstdint>
#include <string>
#include <string_view>

namespace gloop {

/// The shortest round-trip text of a finite `v` ("0.1", "1e+20", "-3.5e-07").
std::string ShortestText(float v);
std::string ShortestText(double v);
/// Reads the whole of `s` as std::from_chars reads a float in its general format (digits, a
/// point, an exponent, a leading minus; no plus, blank or hexadecimal). False when it is not one.
bool ReadFloatText(std::string_view s, float& out);

/// How every command line and script reads a number, so that the same text means the same
/// everywhere: the whole of `s` as a finite float in that same form. False otherwise.
bool ReadNumber(std::string_view s, float& out);
/// ... and a whole number from `lo` to `hi`: decimal digits after an optional minus, nothing
/// else (no plus, blank or other base). False otherwise.
bool ReadWholeNumber(std::string_view s, int64_t lo, int64_t hi, int64_t& out);

}  // namespace gloop
