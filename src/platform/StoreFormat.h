#pragma once
// The bytes of a saved store, with no file in sight, so that every backend keeps its player's
// values in the same form wherever it puts them.
//
// Version 2, written today:
//   gloop-store 2\n
//   KEY=VALUE\n            one line a key, sorted by key; VALUE a decimal 32-bit integer
//   end COUNT CRC\n        COUNT the number of key lines, CRC the CRC-32 (IEEE) of every byte
//                          before this line, as 8 lowercase hexadecimal digits
// A key is printable UTF-8 with no '=' (so no line break either), which keeps every key line
// one line with its key before its first '='. No key line can look like the trailer, and the
// trailer must end the text exactly, so every cut of the text is found; every single changed
// bit is found by the CRC, or, inside the trailer, by the trailer's strict form.
//
// A text editor's byte order mark before the header and Windows line ends (CR LF) are read as
// if they were not there, so long as the check sum still matches the content without them.
//
// Version 1, still read: the same header with 1, key lines with `\\`, `\=`, `\n`, `\r` and `\0`
// escapes in the key, no trailer and no check.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace gloop {

using StoreEntries = std::map<std::string, int32_t>;

/// The most bytes a store text may have: the loader refuses a longer text, so no store ever
/// saves one.
constexpr size_t kMaxStoreBytes = 4u << 20;

/// How many bytes `key`'s line adds to the text (`KEY=VALUE` and its line break).
size_t EncodedEntryBytes(std::string_view key, int32_t value);
/// How many bytes the whole text has, for `count` keys whose lines take `entryBytes`.
size_t EncodedStoreBytes(size_t entryBytes, size_t count);

/// Why `key` cannot be stored ("holds '='", "is not valid UTF-8 at byte 3", ...), or nothing
/// when it can: printable UTF-8, at least one character, no '='.
std::optional<std::string> StoreKeyProblem(std::string_view key);

/// The CRC-32 (IEEE 802.3, as zlib computes it) of `bytes`.
uint32_t Crc32(std::string_view bytes);

/// The version 2 text of `entries`. Throws std::invalid_argument for a key StoreKeyProblem
/// refuses: such a key is never written.
std::string EncodeStore(const StoreEntries& entries);

struct StoreDecoded {
  /// The entries, when `error` is empty.
  StoreEntries entries;
  /// Why the text is not a store, for a log line; empty when it is one.
  std::string error;
  /// The version the text was written in (0 when not known).
  int version = 0;
  /// Keys of a version 1 text that a key may no longer hold, left out of `entries`.
  int droppedKeys = 0;
  bool ok() const { return error.empty(); }
};

/// Reads a version 2 or version 1 store text.
StoreDecoded DecodeStore(std::string_view text);

}  // namespace gloop
