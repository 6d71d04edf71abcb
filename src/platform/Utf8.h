#pragma once
// Reading UTF-8 one character at a time, for the checks that must never let a malformed byte
// through: store keys and the JSON of state dumps.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace gloop {

/// The length in bytes (1 to 4) of the well-formed UTF-8 character that starts at `s[i]`, with
/// its code point in `codePoint`; 0 when the bytes there are not one (a stray continuation byte,
/// a cut-off sequence, an overlong form, a surrogate, or a value above U+10FFFF).
inline size_t Utf8CharAt(std::string_view s, size_t i, uint32_t& codePoint) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  size_t len = 0;
  uint32_t cp = 0, least = 0;
  if (lead >= 0xc2 && lead <= 0xdf) {
    len = 2, cp = lead & 0x1fu, least = 0x80;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    len = 3, cp = lead & 0x0fu, least = 0x800;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    len = 4, cp = lead & 0x07u, least = 0x10000;
  } else {
    return 0;
  }
  if (s.size() - i < len) return 0;
  for (size_t k = 1; k < len; ++k) {
    const unsigned char c = byte(i + k);
    if ((c & 0xc0u) != 0x80u) return 0;
    cp = (cp << 6) | (c & 0x3fu);
  }
  if (cp < least || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
  codePoint = cp;
  return len;
}

}  // namespace gloop
