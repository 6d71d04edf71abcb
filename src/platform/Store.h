#pragma once
// The persistent store: everything the game keeps between launches is a handful of
// 32-bit integers under string keys.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace gloop {

/// Whether a store keeps what is stored now: it does, or another process (a window, a tab) holds
/// the player's store and this one only reads, or saving fails.
enum class StoreKeeping { kept, heldElsewhere, unsaved };

class Store {
 public:
  virtual ~Store() = default;
  /// The value under key, or defaultValue when the key is absent.
  virtual int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const = 0;
  /// Stores value under key and returns true. A key that cannot be saved (see StoreKeyProblem:
  /// printable UTF-8 without '='), or a value that would make the saved text longer than the
  /// loader takes (kMaxStoreBytes), is refused in every store: nothing changes, the refusal is
  /// reported naming the key and why, and false comes back.
  bool SetInt(const std::string& key, int32_t value);
  /// Why SetInt would refuse to store value under key, or nothing when it would store it.
  std::optional<std::string> SetProblem(const std::string& key, int32_t value) const;
  /// Whether key holds a value.
  virtual bool HasKey(const std::string& key) const = 0;
  /// Every key and value, sorted by key (for state dumps).
  virtual std::map<std::string, int32_t> All() const = 0;
  /// Waits until every change made so far is saved (changes held for a frame included); whether
  /// the last save succeeded. A store that saves nowhere has nothing to wait for.
  virtual bool Flush() { return true; }
  /// Whether progress made now is kept, and if not, why.
  virtual StoreKeeping Keeping() const { return StoreKeeping::kept; }

  /// From here on, changes are in memory at once but reach the disk only at the next Apply, all
  /// together: what one frame stores (a purchase's gems and its colour, a reward and its flag) is
  /// saved whole or not at all. Holds nest; the outermost Apply hands them over.
  void HoldChanges() { ++holds_; }
  /// Ends a hold and hands what it held to be saved, in one save.
  void Apply() {
    if (holds_ > 0 && --holds_ == 0 && heldChanges_) {
      heldChanges_ = false;
      Save();
    }
  }

 protected:
  /// Stores a value under a key that may be saved, in memory; then calls Changed.
  virtual void Put(const std::string& key, int32_t value) = 0;
  /// A store that saves somewhere calls this after each change it made: the change is saved
  /// now, or at the end of the hold.
  void Changed() {
    if (holds_ > 0)
      heldChanges_ = true;
    else
      Save();
  }
  /// Whether changes are held that no save has seen yet; Flush hands them over first.
  bool TakeHeldChanges() {
    const bool held = heldChanges_;
    heldChanges_ = false;
    return held;
  }
  /// Saves everything in memory as one whole (a store that saves nowhere does nothing).
  virtual void Save() {}
  /// Counts what a store read at load holds, so that SetInt knows the size of its text.
  void CountLoaded(const std::map<std::string, int32_t>& entries);

 private:
  int holds_ = 0;
  bool heldChanges_ = false;
  size_t entryBytes_ = 0;  // the key lines of the saved text
  size_t entries_ = 0;
};


/// A store that lives only in memory: tests and `gloop sim`.
class MemoryStore : public Store {
 public:
  int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const override;
  bool HasKey(const std::string& key) const override;
  std::map<std::string, int32_t> All() const override { return values_; }

 protected:
  void Put(const std::string& key, int32_t value) override;

 private:
  std::map<std::string, int32_t> values_;
};

/// A store kept in `store.txt` in a data folder, with the previous good file as `store.bak`.
///
/// A change is in memory at once and queued for a writer thread, which commits the newest
/// content: changes that come while it is busy go together into its next commit. A commit
/// writes a temporary file in the same folder and fsyncs it, makes the current good file the
/// copy (a hard link renamed over `store.bak`, or a rename where links are not to be had),
/// fsyncs the folder, renames the temporary file over `store.txt` and fsyncs the folder again.
/// A crash at any moment leaves `store.txt` or `store.bak` whole, with the old content or the
/// new. Only what was handed over is committed, never a change made since in the middle of a
/// frame (see HoldChanges). Flush waits for the queue; the game flushes when it leaves the
/// foreground, quits or loads a scene.
///
/// One process writes a folder at a time: the store holds an advisory lock (`flock`) on
/// `store.lock` beside the file for as long as it lives. A store that finds the lock held by
/// another process loads what is there and saves nothing (`heldElsewhere`).
///
/// Loading: temporary files of this store left by a writer that is gone are removed. A file
/// that was read and fails its check is moved aside as `<name>.bad-<N>`, and the copy is
/// loaded; when both fail, the store starts from defaults. A file that exists but cannot be
/// opened or read is tried again for a moment; if it still cannot be read, the store runs on
/// defaults for this launch and saves nothing, so the player's file is there next launch. Each
/// load that finds a problem says so in one log line.
class FileStore : public Store {
 public:
  /// Receives one plain line per problem, from the game thread or the writer thread (never
  /// from both at once).
  using LogFn = std::function<void(const std::string&)>;
  /// How many `<name>.bad-<N>` names are tried before giving up and running read-only.
  static constexpr int kMaxBadCopies = 1000;
  /// How many times a file that exists is opened and read before it counts as unreadable.
  static constexpr int kReadAttempts = 4;

  /// Opens (or creates) `folder/store.txt`; the writer starts at the first change.
  FileStore(std::string folder, LogFn log);
  /// Commits what is queued, then stops the writer.
  ~FileStore() override;
  FileStore(const FileStore&) = delete;
  FileStore& operator=(const FileStore&) = delete;

  int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const override;
  bool HasKey(const std::string& key) const override;
  std::map<std::string, int32_t> All() const override;
  bool Flush() override;

  /// Path of the backing file.
  const std::string& path() const { return path_; }
  /// Path of the last good copy.
  const std::string& backupPath() const { return backupPath_; }
  /// True when this launch saves nothing, because a file could not be read or moved aside, or
  /// another process holds the folder.
  bool readOnly() const { return readOnly_; }
  /// True when another process holds the folder's lock: this one only reads.
  bool heldElsewhere() const { return heldElsewhere_; }
  StoreKeeping Keeping() const override;
  /// How many commits the writer has finished, successful or not: fewer than the changes when
  /// changes came together.
  uint64_t commits() const;
  /// Called on the writer thread after each commit that reached the disk, with what it holds.
  /// Set it before the first change.
  using CommitFn = std::function<void(const std::map<std::string, int32_t>&)>;
  void OnCommit(CommitFn fn) { onCommit_ = std::move(fn); }

 protected:
  void Put(const std::string& key, int32_t value) override;
  void Save() override;

 private:
  void Load();
  void TakeLock();
  void Stop();
  void WriterLoop();
  bool Commit(const std::map<std::string, int32_t>& values);
  void Log(const std::string& line) const;

  std::string folder_, path_, backupPath_;
  LogFn log_;
  bool readOnly_ = false;
  bool heldElsewhere_ = false;
  bool holdsLock_ = false;
  int lockFd_ = -1;  // the folder's lock, held until the store is gone
  // Whether store.txt holds a good store to keep as the copy; the writer's own once it runs.
  bool mainIsGood_ = false;

  mutable std::mutex mutex_;
  std::condition_variable wake_, drained_;
  std::map<std::string, int32_t> values_;  // guarded by mutex_
  std::map<std::string, int32_t> handed_;  // what the next commit saves; guarded
  CommitFn onCommit_;
  uint64_t changes_ = 0;                   // changes queued so far; guarded
  uint64_t committed_ = 0;                 // changes_ as the last finished commit saw it; guarded
  uint64_t commits_ = 0;                   // guarded
  bool lastCommitOk_ = true;               // guarded
  bool stopping_ = false;                  // guarded
  std::thread writer_;
};

/// The per-user data folder: `--data-dir` wins, then GLOOP_DATA_DIR, then `fallback`
/// (the backend's own choice, e.g. SDL's preference path).
std::string ResolveDataDir(const std::string& commandLineDir, const std::string& fallback);

}  // namespace gloop
