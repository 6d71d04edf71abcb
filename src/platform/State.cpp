/*
 * Builds JSON text by appending to one string, with a single flag that tells whether the next item
 * needs a comma before it. Fields go through Key and array elements through Sep, and both settle
 * the comma before any value is written. Begin and End calls must be paired by the caller, as
 * nesting is not tracked.
 */
#include "platform/State.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/FloatText.h"
#include "platform/Utf8.h"

namespace gloop {

std::string StateWriter::Quote(std::string_view s) {
  std::string o = "\"";
  for (size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      // Well-formed UTF-8 goes as it is; any other byte stands for the character of its value,
      // so that the dump stays valid JSON and two such keys stay apart.
      uint32_t codePoint = 0;
      if (size_t len = Utf8CharAt(s, i, codePoint)) {
        o.append(s.substr(i, len));
        // The loop's own increment steps over the last byte of the character.
        i += len - 1;
      } else {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", c);
        o += buf;
      }
      continue;
    }
    switch (c) {
      case '"':
        o += "\\\"";
        break;
      case '\\':
        o += "\\\\";
        break;
      case '\n':
        o += "\\n";
        break;
      case '\r':
        o += "\\r";
        break;
      case '\t':
        o += "\\t";
        break;
      default:
        // JSON allows no raw control characters in a string, so those without a short escape above
        // are written by number.
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          o += buf;
        } else {
          o += static_cast<char>(c);
        }
    }
  }
  return o + "\"";
}

// Shortest form that reads back to the same float; JSON has no NaN or infinity, so those
// are written as null rather than as invalid text.
std::string StateWriter::Number(float v) {
  if (!std::isfinite(v)) return "null";
#if defined(__cpp_lib_to_chars)
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  // to_chars writes no terminator, so the end of the text comes from the returned pointer.
  return std::string(buf, r.ptr);
#else
  return ShortestText(v);
#endif
}

std::string StateWriter::Number(double v) {
  if (!std::isfinite(v)) return "null";
#if defined(__cpp_lib_to_chars)
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
#else
  return ShortestText(v);
#endif
}

// Called once before each item: in [1,2] the first call adds nothing and clears the flag, the
// second adds the comma.
void StateWriter::Sep() {
  if (!first_) out_ += ',';
  first_ = false;
}

void StateWriter::Key(std::string_view key) {
  Sep();
  out_ += Quote(key);
  out_ += ':';
}

void StateWriter::Field(std::string_view key, bool v) {
  Key(key);
  out_ += v ? "true" : "false";
}
void StateWriter::IntField(std::string_view key, long long v) {
  Key(key);
  out_ += std::to_string(v);
}
void StateWriter::Field(std::string_view key, float v) {
  Key(key);
  out_ += Number(v);
}
void StateWriter::Field(std::string_view key, double v) {
  Key(key);
  out_ += Number(v);
}
void StateWriter::Field(std::string_view key, std::string_view v) {
  Key(key);
  out_ += Quote(v);
}
void StateWriter::Field(std::string_view key, Vec2 v) {
  Key(key);
  out_ += '[' + Number(v.x) + ',' + Number(v.y) + ']';
}
void StateWriter::Field(std::string_view key, Vec3 v) {
  Key(key);
  out_ += '[' + Number(v.x) + ',' + Number(v.y) + ',' + Number(v.z) + ']';
}
void StateWriter::Field(std::string_view key, Color v) {
  Key(key);
  out_ += '[' + Number(v.r) + ',' + Number(v.g) + ',' + Number(v.b) + ',' + Number(v.a) + ']';
}

void StateWriter::BeginObject(std::string_view key) {
  // An empty key means an array element, so a field whose name is empty cannot be opened this way.
  if (key.empty())
    Sep();
  else
    Key(key);
  out_ += '{';
  first_ = true;
}
void StateWriter::EndObject() {
  out_ += '}';
  // The closed object is itself an item of whatever holds it, so the next sibling needs a comma,
  // even after an empty object. This is why one flag serves every depth.
  first_ = false;
}
void StateWriter::BeginArray(std::string_view key) {
  if (key.empty())
    Sep();
  else
    Key(key);
  out_ += '[';
  first_ = true;
}
void StateWriter::EndArray() {
  out_ += ']';
  first_ = false;
}
void StateWriter::Value(bool v) {
  Sep();
  out_ += v ? "true" : "false";
}
void StateWriter::Value(long long v) {
  Sep();
  out_ += std::to_string(v);
}
void StateWriter::Value(float v) {
  Sep();
  out_ += Number(v);
}
void StateWriter::Value(std::string_view v) {
  Sep();
  out_ += Quote(v);
}
// The text goes in unchecked and unescaped, so it must be one complete JSON value.
void StateWriter::RawField(std::string_view key, std::string_view json) {
  Key(key);
  out_ += json;
}

}  // namespace gloop
