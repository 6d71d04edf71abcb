#pragma once
// The store in the browser's localStorage: one item holds the whole store and is written whole,
// once at the end of each frame that changed it, in the same text as the file store; a second
// item keeps the last copy that was read or written whole, and is removed when it cannot be kept
// up to date, so it is never older than the store. A damaged item is reported and the last good
// copy used; a full or disabled storage is reported and the game goes on with what it holds in
// memory.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/Store.h"

namespace gloop {

class WebStore : public Store {
 public:
  using LogFn = std::function<void(const std::string&)>;
  /// The localStorage items: the store, and its last good copy.
  static constexpr const char* kItem = "gloop.store";
  static constexpr const char* kLastGood = "gloop.store.last-good";
  /// How many `gloop.store.bad-<N>` names are tried before the page runs read-only.
  static constexpr int kMaxBadCopies = 100;

  /// Reads the store from localStorage; `log` receives one plain line per problem.
  explicit WebStore(LogFn log);
  int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const override;
  bool HasKey(const std::string& key) const override;
  std::map<std::string, int32_t> All() const override { return values_; }
  /// Whether the last write was taken (a refused one is still held in memory). Writes are
  /// synchronous here: there is nothing to wait for.
  bool Flush() override {
    if (TakeHeldChanges()) Save();
    return lastWriteOk_;
  }

  StoreKeeping Keeping() const override;

  /// The item's text for `values` (the file store's checked format), and back (the reason when
  /// it does not read).
  static std::string Encode(const std::map<std::string, int32_t>& values);
  static std::optional<std::string> Decode(const std::string& text, std::map<std::string, int32_t>& out);

 protected:
  void Put(const std::string& key, int32_t value) override;
  /// Writes the whole store to its item.
  void Save() override;

 private:
  void Load();
  bool KeepAside(const std::string& text);
  /// Writes `text` as the last good copy; when it cannot be written, reports it and removes the
  /// copy there, which would be older than the store. Whether the copy was written.
  bool KeepCopy(const std::string& text);
  /// Says once that a write of `what` failed (localStorage's status: 1 full, 2 unusable).
  void Failed(int status, const std::string& what);
  LogFn log_;
  std::map<std::string, int32_t> values_;
  bool lastWriteOk_ = true;
  bool held_ = true;       // this tab holds the store's lock: it may write
  bool readOnly_ = false;  // damaged text could not be kept aside: nothing goes over it
};

}  // namespace gloop
