/*
 * Writes a map of keys to 32-bit numbers as line-based text and reads that text back, refusing
 * whatever it cannot account for in full. Reading runs from DecodeStore, which limits the size and
 * undoes an editor's changes, through DecodeText, which picks a parser by header, to the parser
 * for that version. The parsers report failure by filling in the error and returning at once,
 * perhaps with some entries already added, so DecodeStore empties the map afterwards. Writing and
 * version 2 reading share the key rule and the check sum, so a change to either affects both
 * directions.
 */
#include "platform/StoreFormat.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <stdexcept>

#include "platform/Utf8.h"

namespace gloop {

namespace {

// Unlike the version 2 header this has no line break, since a version 1 text may consist of the
// header alone; DecodeText checks what follows it.
constexpr std::string_view kHeader1 = "gloop-store 1";
constexpr std::string_view kHeader2 = "gloop-store 2\n";
constexpr std::string_view kTrailerWord = "end ";

constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    // The bits are taken lowest first, which is why Crc32 looks up the low byte and shifts right;
    // the two must agree.
    for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xedb88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

// The value after a key's '=': an optional '-' and decimal digits, within 32 bits.
std::optional<std::string> ParseValue(std::string_view text, int32_t& value) {
  if (text.empty()) return "missing value";
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec == std::errc::result_out_of_range) return "value out of range";
  // Parsing stops at the first character that does not fit, so "12x" yields 12 with the pointer
  // left on the x; only the pointer check refuses it.
  if (ec != std::errc() || ptr != text.data() + text.size()) return "value is not a whole number";
  return std::nullopt;
}

// A decimal count with no sign and no leading zero, so that one text has one reading.
bool ParseCount(std::string_view text, size_t& count) {
  // "0" passes, "07" does not.
  if (text.empty() || (text.size() > 1 && text[0] == '0')) return false;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), count);
  return ec == std::errc() && ptr == text.data() + text.size();
}

// Eight lowercase hexadecimal digits: an upper-case digit would let a flipped case bit pass.
bool ParseCrc(std::string_view text, uint32_t& crc) {
  if (text.size() != 8) return false;
  crc = 0;
  for (char c : text) {
    uint32_t d = 0;
    if (c >= '0' && c <= '9')
      d = static_cast<uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f')
      d = static_cast<uint32_t>(c - 'a' + 10);
    else
      return false;
    // The first digit ends up highest, and the length check above means no digit is ever shifted
    // out.
    crc = (crc << 4) | d;
  }
  return true;
}

// Expects text that starts with kHeader2. The trailer and check sum are verified before any entry
// is read, so damaged content is reported as such and not as some odd key or value.
void DecodeVersion2(std::string_view text, StoreDecoded& out) {
  // The trailer is the last line, and the text ends with its line break.
  if (text.empty() || text.back() != '\n') {
    out.error = "cut short: no end line";
    return;
  }
  // The search starts before the final line break. With the header alone it finds nothing, npos +
  // 1 wraps to 0, and the header itself is then refused as a trailer.
  const size_t trailerStart = text.rfind('\n', text.size() - 2) + 1;  // the header's '\n' at least
  const std::string_view body = text.substr(0, trailerStart);
  std::string_view trailer = text.substr(trailerStart, text.size() - 1 - trailerStart);
  if (trailer.substr(0, kTrailerWord.size()) != kTrailerWord) {
    out.error = "cut short: no end line";
    return;
  }
  trailer.remove_prefix(kTrailerWord.size());
  const size_t space = trailer.find(' ');
  size_t count = 0;
  uint32_t crc = 0;
  if (space == std::string_view::npos || !ParseCount(trailer.substr(0, space), count) ||
      !ParseCrc(trailer.substr(space + 1), crc)) {
    out.error = "malformed end line";
    return;
  }
  // The body includes the header, just as EncodeStore takes the sum before it appends the trailer.
  if (Crc32(body) != crc) {
    out.error = "check sum does not match the content";
    return;
  }
  size_t pos = kHeader2.size();
  int lineNo = 1;
  while (pos < body.size()) {
    const size_t nl = body.find('\n', pos);
    const std::string_view line = body.substr(pos, nl - pos);
    pos = nl + 1;
    ++lineNo;
    const size_t eq = line.find('=');
    const std::string where = " on line " + std::to_string(lineNo);
    if (eq == std::string_view::npos) {
      out.error = "no '='" + where;
      return;
    }
    const std::string_view key = line.substr(0, eq);
    if (auto why = StoreKeyProblem(key)) {
      out.error = "key " + *why + where;
      return;
    }
    int32_t value = 0;
    if (auto why = ParseValue(line.substr(eq + 1), value)) {
      out.error = *why + where;
      return;
    }
    // emplace leaves an existing key alone and reports false, so a repeated key is an error and
    // not an overwrite.
    if (!out.entries.emplace(std::string(key), value).second) {
      out.error = "duplicate key" + where;
      return;
    }
  }
  if (out.entries.size() != count) {
    out.error =
        "end line counts " + std::to_string(count) + " keys, the content holds " + std::to_string(out.entries.size());
  }
}

// Parses one version 1 entry line; on failure returns why (without the line number).
std::optional<std::string> ParseLine1(std::string_view line, std::string& key, int32_t& value) {
  // The caller passes the same string for each line, so the previous key must go first.
  key.clear();
  size_t i = 0;
  bool sawEquals = false;
  // Ends with i just past the first unescaped '='. For `a\=b=5` the key becomes "a=b" and the
  // value text is "5".
  for (; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '=') {
      sawEquals = true;
      ++i;
      break;
    }
    if (c == '\r') return "stray carriage return";
    if (c != '\\') {
      key += c;
      continue;
    }
    if (++i == line.size()) return "backslash at end of key";
    switch (line[i]) {
      case '\\':
        key += '\\';
        break;
      case '=':
        key += '=';
        break;
      case 'n':
        key += '\n';
        break;
      case 'r':
        key += '\r';
        break;
      case '0':
        key += '\0';
        break;
      default:
        return "unknown escape in key";
    }
  }
  // A blank line ends up here too.
  if (!sawEquals) return "no '='";
  return ParseValue(line.substr(i), value);
}

void DecodeVersion1(std::string_view text, StoreDecoded& out) {
  if (text.find('\0') != std::string_view::npos) {
    out.error = "embedded NUL byte";
    return;
  }
  size_t pos = 0;
  int lineNo = 0;
  std::string key;
  while (pos < text.size() || lineNo == 0) {
    const size_t nl = text.find('\n', pos);
    // The last line may lack its line break.
    const size_t stop = nl == std::string_view::npos ? text.size() : nl;
    const std::string_view line = text.substr(pos, stop - pos);
    pos = nl == std::string_view::npos ? text.size() : nl + 1;
    if (++lineNo == 1) continue;  // the header, checked by the caller
    int32_t value = 0;
    if (auto why = ParseLine1(line, key, value)) {
      out.error = *why + " on line " + std::to_string(lineNo);
      return;
    }
    // Keys are compared after unescaping and before unstorable ones are dropped, so even a
    // repeated key that would be dropped fails the whole text.
    if (out.entries.count(key) != 0) {
      out.error = "duplicate key on line " + std::to_string(lineNo);
      return;
    }
    out.entries.emplace(key, value);
  }
  // Version 1 took any bytes as a key; what cannot be written again is let go.
  for (auto it = out.entries.begin(); it != out.entries.end();) {
    if (StoreKeyProblem(it->first)) {
      // erase returns the next entry, so only the other branch steps forward.
      it = out.entries.erase(it);
      ++out.droppedKeys;
    } else {
      ++it;
    }
  }
}

// Declared ahead because DecodeStore calls it before its definition below.
void DecodeText(std::string_view text, StoreDecoded& out);

}  // namespace

// The result is a phrase without a subject; callers put "key " in front of it.
std::optional<std::string> StoreKeyProblem(std::string_view key) {
  if (key.empty()) return "is empty";
  for (size_t i = 0; i < key.size();) {
    uint32_t cp = 0;
    const size_t len = Utf8CharAt(key, i, cp);
    if (len == 0) return "is not valid UTF-8 at byte " + std::to_string(i);
    if (cp == '=') return "holds '='";
    if (cp == '\n') return "holds a line break";
    // Covers U+0000 to U+001F and U+007F to U+009F, so two hexadecimal digits are enough for the
    // message.
    if (cp < 0x20 || (cp >= 0x7f && cp < 0xa0)) {
      char code[8];
      std::snprintf(code, sizeof code, "%02X", static_cast<unsigned>(cp));
      return "holds the control character U+00" + std::string(code) + " at byte " + std::to_string(i);
    }
    i += len;
  }
  return std::nullopt;
}

uint32_t Crc32(std::string_view bytes) {
  // Starting from all ones makes leading zero bytes count; empty input gives 0.
  uint32_t c = 0xffffffffu;
  for (unsigned char b : bytes) c = kCrcTable[(c ^ b) & 0xffu] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

std::string EncodeStore(const StoreEntries& entries) {
  std::string text(kHeader2);
  // The map iterates in key order, so equal entries always give identical text.
  for (const auto& [key, value] : entries) {
    if (auto why = StoreKeyProblem(key)) throw std::invalid_argument("store key " + *why);
    text += key;
    text += '=';
    text += std::to_string(value);
    text += '\n';
  }
  char crc[9];
  // Taken before the trailer is added. The zero padding and lowercase digits are what ParseCrc
  // insists on.
  std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(Crc32(text)));
  text += kTrailerWord;
  text += std::to_string(entries.size());
  text += ' ';
  text += crc;
  text += '\n';
  return text;
}

// The 2 is for '=' and the line break: "gold" with 15 takes 4 + 2 + 2 = 8 bytes.
size_t EncodedEntryBytes(std::string_view key, int32_t value) {
  return key.size() + 2 + std::to_string(value).size();
}

// Must change together with EncodeStore. One 8-byte line gives 14 + 8 + 4 + 1 + 1 + 8 + 1 = 37.
size_t EncodedStoreBytes(size_t entryBytes, size_t count) {
  // The header, the lines, and "end COUNT CRC\n" with its eight hexadecimal digits.
  return kHeader2.size() + entryBytes + kTrailerWord.size() + std::to_string(count).size() + 1 + 8 + 1;
}

StoreDecoded DecodeStore(std::string_view text) {
  StoreDecoded out;
  if (text.size() > kMaxStoreBytes) {
    out.error = "larger than " + std::to_string(kMaxStoreBytes >> 20) + " MiB, the most a store may hold";
    return out;
  }
  // What a text editor may add when the player opens the file: neither is ever written here, so
  // taking them away gives back the bytes the check sum was made over.
  constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";
  std::string added;
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    text.remove_prefix(kByteOrderMark.size());
    added = "a byte order mark";
  }
  // Declared outside the branch because `text` may point into it until decoding is done.
  std::string unixText;
  if (text.find("\r\n") != std::string_view::npos) {
    unixText.reserve(text.size());
    // Drops only a carriage return directly before a line feed; a lone one stays for the parsers
    // to judge.
    for (size_t i = 0; i < text.size(); ++i)
      if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) unixText += text[i];
    text = unixText;
    added += added.empty() ? "Windows line ends" : " and Windows line ends";
  }
  DecodeText(text, out);
  if (!out.ok() && !added.empty()) out.error += " (with " + added + " taken away)";
  if (!out.ok()) out.entries.clear();
  return out;
}

namespace {

void DecodeText(std::string_view text, StoreDecoded& out) {
  // This header includes its line break, while version 1 needs a break or the end of the text
  // after it, so "gloop-store 10" matches neither.
  if (text.substr(0, kHeader2.size()) == kHeader2) {
    out.version = 2;
    DecodeVersion2(text, out);
  } else if (text.substr(0, kHeader1.size()) == kHeader1 &&
             (text.size() == kHeader1.size() || text[kHeader1.size()] == '\n')) {
    out.version = 1;
    DecodeVersion1(text, out);
  } else {
    out.error = "missing 'gloop-store' header";
  }
}

}  // namespace

}  // namespace gloop
