#pragma once
// The persistent store: everything the game keeps between launches is a handful of
// 32-bit integers under string keys.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace gloop {

class Store {
 public:
  virtual ~Store() = default;
  /// The value under key, or defaultValue when the key is absent.
  virtual int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const = 0;
  /// Stores value under key; a file-backed store writes it through at once.
  virtual void SetInt(const std::string& key, int32_t value) = 0;
  /// Whether key holds a value.
  virtual bool HasKey(const std::string& key) const = 0;
  /// Every key and value, sorted by key (for state dumps).
  virtual std::map<std::string, int32_t> All() const = 0;
};

/// A store that lives only in memory: tests and `gloop sim`.
class MemoryStore : public Store {
 public:
  int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const override;
  void SetInt(const std::string& key, int32_t value) override;
  bool HasKey(const std::string& key) const override;
  std::map<std::string, int32_t> All() const override { return values_; }

 private:
  std::map<std::string, int32_t> values_;
};

/// A store kept in one file in a data folder. Every change is written through by an atomic
/// replace (temporary file in the same folder, fsync, rename over, fsync the folder), so a
/// crash at any moment leaves the old content or the new. A file that cannot be read or
/// parsed is moved aside under a new name, one line goes to the log, and the store starts
/// empty.
class FileStore : public Store {
 public:
  using LogFn = std::function<void(const std::string&)>;
  /// How many `store.txt.bad-<N>` names are tried before giving up and running read-only.
  static constexpr int kMaxBadCopies = 1000;
  /// Opens (or creates) `folder/store.txt`. `log` receives one plain line per problem.
  FileStore(std::string folder, LogFn log);
  int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const override;
  void SetInt(const std::string& key, int32_t value) override;
  bool HasKey(const std::string& key) const override;
  std::map<std::string, int32_t> All() const override { return values_; }
  /// Path of the backing file.
  const std::string& path() const { return path_; }
  /// False when the last write through failed (the value is still held in memory).
  bool lastWriteOk() const { return lastWriteOk_; }

 private:
  void Load();
  bool WriteThrough();
  std::string folder_, path_;
  LogFn log_;
  std::map<std::string, int32_t> values_;
  bool lastWriteOk_ = true;
  // Set when a bad file could not be moved aside: nothing is ever written over it.
  bool readOnly_ = false;
};

/// The store's text: a header line, then one `key=value` line a key, keys escaped. The same
/// text whatever holds it (a file, a browser's storage).
std::string EncodeStoreText(const std::map<std::string, int32_t>& values);
/// Reads a store's text into `out`; on failure returns why (for the log) and `out` is unusable.
std::optional<std::string> DecodeStoreText(const std::string& text, std::map<std::string, int32_t>& out);

/// The per-user data folder: `--data-dir` wins, then GLOOP_DATA_DIR, then `fallback`
/// (the backend's own choice, e.g. SDL's preference path).
std::string ResolveDataDir(const std::string& commandLineDir, const std::string& fallback);

}  // namespace gloop
