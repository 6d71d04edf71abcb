#include "platform/Store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>

namespace gloop {

namespace {

constexpr const char* kHeader = "gloop-store 1";
constexpr const char* kFileName = "store.txt";
// The store is a handful of numbers; anything this big is not ours.
constexpr size_t kMaxFileBytes = 4u << 20;

std::string ErrnoText(int err) { return std::generic_category().message(err); }

// Keys are arbitrary bytes, but a line must stay one `key=value` line with no NUL in it.
std::string EscapeKey(const std::string& key) {
  std::string out;
  out.reserve(key.size());
  for (char c : key) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '=':
        out += "\\=";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\0':
        out += "\\0";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string Serialize(const std::map<std::string, int32_t>& values) {
  std::string text = kHeader;
  text += '\n';
  for (const auto& [key, value] : values) {
    text += EscapeKey(key);
    text += '=';
    text += std::to_string(value);
    text += '\n';
  }
  return text;
}

// Parses one entry line; on failure returns why (without the line number).
std::optional<std::string> ParseLine(const std::string& line, std::string& key, int32_t& value) {
  key.clear();
  size_t i = 0;
  bool sawEquals = false;
  for (; i < line.size(); ++i) {
    char c = line[i];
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
  if (!sawEquals) return "no '='";
  const char* begin = line.data() + i;
  const char* end = line.data() + line.size();
  if (begin == end) return "missing value";
  auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec == std::errc::result_out_of_range) return "value out of range";
  if (ec != std::errc() || ptr != end) return "value is not a whole number";
  return std::nullopt;
}

// Parses the whole file; on failure returns the reason for the log line.
std::optional<std::string> Parse(const std::string& text, std::map<std::string, int32_t>& out) {
  if (text.find('\0') != std::string::npos) return "embedded NUL byte";
  size_t pos = 0;
  int lineNo = 0;
  std::string key;
  while (pos < text.size() || lineNo == 0) {
    size_t nl = text.find('\n', pos);
    size_t stop = nl == std::string::npos ? text.size() : nl;
    std::string line = text.substr(pos, stop - pos);
    pos = nl == std::string::npos ? text.size() : nl + 1;
    ++lineNo;
    if (lineNo == 1) {
      if (line != kHeader) return "missing 'gloop-store 1' header";
      continue;
    }
    int32_t value = 0;
    if (auto why = ParseLine(line, key, value)) {
      return *why + " on line " + std::to_string(lineNo);
    }
    if (!out.emplace(key, value).second) return "duplicate key on line " + std::to_string(lineNo);
  }
  return std::nullopt;
}

enum class ReadResult { kMissing, kOk, kBad };

ReadResult ReadWholeFile(const std::string& path, std::string& text, std::string& reason) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return ReadResult::kMissing;
    reason = "open: " + ErrnoText(errno);
    return ReadResult::kBad;
  }
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      reason = "read: " + ErrnoText(errno);
      ::close(fd);
      return ReadResult::kBad;
    }
    if (n == 0) break;
    text.append(buf, static_cast<size_t>(n));
    if (text.size() > kMaxFileBytes) {
      reason = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
      ::close(fd);
      return ReadResult::kBad;
    }
  }
  ::close(fd);
  return ReadResult::kOk;
}

// Best effort: makes a rename in `dir` survive a crash.
int SyncFolder(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int err = ::fsync(fd) == 0 ? 0 : errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  return err;
}

// Renames `from` to `to` unless `to` already exists. Returns 0, EEXIST or another errno.
int RenameNoReplace(const std::string& from, const std::string& to) {
#if defined(RENAME_NOREPLACE)
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  int err = errno;
  if (err != EINVAL && err != ENOSYS) return err;
#endif
  // The filesystem cannot refuse to replace on its own: look first, then rename.
  struct stat st;
  if (::lstat(to.c_str(), &st) == 0) return EEXIST;
  if (errno != ENOENT) return errno;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

std::string EncodeStoreText(const std::map<std::string, int32_t>& values) { return Serialize(values); }

std::optional<std::string> DecodeStoreText(const std::string& text, std::map<std::string, int32_t>& out) {
  out.clear();
  return Parse(text, out);
}

int32_t MemoryStore::GetInt(const std::string& key, int32_t defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void MemoryStore::SetInt(const std::string& key, int32_t value) { values_[key] = value; }

bool MemoryStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

FileStore::FileStore(std::string folder, LogFn log) : folder_(std::move(folder)), log_(std::move(log)) {
  path_ = (std::filesystem::path(folder_) / kFileName).string();
  if (!folder_.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
      // Nothing can be read from a folder that is not there; writes will report their own failure.
      if (log_) log_("store: could not create folder " + folder_ + " (" + ec.message() + ")");
      return;
    }
  }
  Load();
}

void FileStore::Load() {
  try {
    std::string text, reason;
    switch (ReadWholeFile(path_, text, reason)) {
      case ReadResult::kMissing:
        return;  // first launch
      case ReadResult::kOk: {
        std::map<std::string, int32_t> parsed;
        auto why = Parse(text, parsed);
        if (!why) {
          values_ = std::move(parsed);
          return;
        }
        reason = *why;
        break;
      }
      case ReadResult::kBad:
        break;
    }

    // Keep the player's old file for a human to look at; never write over it.
    std::string head = "store: could not read " + path_ + " (" + reason + "); ";
    int err = EEXIST;
    std::string aside;
    for (int n = 1; n <= kMaxBadCopies && err == EEXIST; ++n) {
      aside = path_ + ".bad-" + std::to_string(n);
      err = RenameNoReplace(path_, aside);
    }
    if (err == 0) {
      SyncFolder(folder_.empty() ? "." : folder_);
      if (log_) log_(head + "moved aside to " + aside + "; starting from defaults");
      return;
    }
    readOnly_ = true;
    std::string moveWhy =
        err == EEXIST ? "no free .bad-<N> name up to " + std::to_string(kMaxBadCopies) : ErrnoText(err);
    if (log_) {
      log_(head + "could not move it aside (" + moveWhy +
           "); starting from defaults, read-only: nothing will be saved over it");
    }
  } catch (const std::exception& e) {
    values_.clear();
    readOnly_ = true;
    if (log_) log_("store: could not load " + path_ + " (" + e.what() + "); read-only");
  }
}

int32_t FileStore::GetInt(const std::string& key, int32_t defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

bool FileStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void FileStore::SetInt(const std::string& key, int32_t value) {
  auto it = values_.find(key);
  // An unchanged value needs no disk work, unless the file is known to be behind.
  if (it != values_.end() && it->second == value && lastWriteOk_) return;
  try {
    values_[key] = value;
  } catch (const std::exception&) {
    lastWriteOk_ = false;
    return;
  }
  if (readOnly_) {
    lastWriteOk_ = false;
    return;
  }
  lastWriteOk_ = WriteThrough();
}

bool FileStore::WriteThrough() {
  std::string tmp;
  auto fail = [&](const char* step, int err, bool removeTmp) {
    if (removeTmp) ::unlink(tmp.c_str());
    if (log_) {
      log_("store: could not save " + path_ + " (" + step + ": " + ErrnoText(err) +
           "); the value is kept in memory only");
    }
    return false;
  };
  try {
    const std::string text = Serialize(values_);
    tmp = path_ + ".tmp-" + std::to_string(::getpid());

    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("open temporary file", errno, false);
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
      ssize_t n = ::write(fd, p, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        int err = n < 0 ? errno : EIO;
        ::close(fd);
        return fail("write temporary file", err, true);
      }
      p += n;
      left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
      int err = errno;
      ::close(fd);
      return fail("fsync temporary file", err, true);
    }
    if (::close(fd) != 0) return fail("close temporary file", errno, true);
    if (::rename(tmp.c_str(), path_.c_str()) != 0) return fail("rename over store file", errno, true);
    if (int err = SyncFolder(folder_.empty() ? "." : folder_)) return fail("fsync folder", err, false);
    return true;
  } catch (const std::exception& e) {
    if (!tmp.empty()) ::unlink(tmp.c_str());
    if (log_) log_("store: could not save " + path_ + " (" + e.what() + "); the value is kept in memory only");
    return false;
  }
}

std::string ResolveDataDir(const std::string& commandLineDir, const std::string& fallback) {
  if (!commandLineDir.empty()) return commandLineDir;
  const char* env = std::getenv("GLOOP_DATA_DIR");
  if (env != nullptr && *env != '\0') return env;
  return fallback;
}

}  // namespace gloop
