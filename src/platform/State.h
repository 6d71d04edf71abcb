#pragma once
// A small JSON writer for state dumps: fields in the order written, floats in their shortest
// exact form, so a replayed script gives byte-identical dumps.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Math.h"

namespace gloop {

class StateWriter {
 public:
  // Fields of the object being written.
  void Field(std::string_view key, bool v);
  void Field(std::string_view key, int v) { IntField(key, v); }
  void Field(std::string_view key, long v) { IntField(key, v); }
  void Field(std::string_view key, long long v) { IntField(key, v); }
  void Field(std::string_view key, unsigned v) { IntField(key, v); }
  void Field(std::string_view key, float v);
  void Field(std::string_view key, double v);
  void Field(std::string_view key, std::string_view v);
  void Field(std::string_view key, const char* v) { Field(key, std::string_view(v)); }
  void Field(std::string_view key, Vec2 v);
  void Field(std::string_view key, Vec3 v);
  void Field(std::string_view key, Color v);
  /// Opens a nested object (as a field when `key` is given, as an array element otherwise).
  void BeginObject(std::string_view key = {});
  void EndObject();
  void BeginArray(std::string_view key = {});
  void EndArray();
  // Array elements.
  void Value(bool v);
  void Value(int v) { Value(static_cast<long long>(v)); }
  void Value(long long v);
  void Value(float v);
  void Value(std::string_view v);
  /// Appends raw, already valid JSON as a field value.
  void RawField(std::string_view key, std::string_view json);

  /// The text written so far; valid until the next write or `Clear`.
  const std::string& str() const { return out_; }
  void Clear() {
    out_.clear();
    first_ = true;
  }

  static std::string Quote(std::string_view s);
  static std::string Number(float v);
  static std::string Number(double v);

 private:
  void IntField(std::string_view key, long long v);
  void Key(std::string_view key);
  void Sep();
  std::string out_;
  bool first_ = true;
};

}  // namespace gloop
