#include "platform/Store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <random>
#include <system_error>

#include "platform/Refusal.h"
#include "platform/State.h"
#include "platform/StoreFormat.h"

namespace gloop {

namespace {

constexpr const char* kFileName = "store.txt";
constexpr const char* kBackupName = "store.bak";
constexpr const char* kLockName = "store.lock";
// Every temporary name of this store starts so, whichever process made it.
constexpr std::string_view kTempPrefix = "store.txt.tmp-";

std::string ErrnoText(int err) { return std::generic_category().message(err); }

enum class ReadResult { kMissing, kOk, kUnreadable };

ReadResult ReadOnce(const std::string& path, std::string& text, std::string& reason) {
  text.clear();
  // Non-blocking, so that a pipe in the file's place cannot hang the launch.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return ReadResult::kMissing;
    reason = "open: " + ErrnoText(errno);
    return ReadResult::kUnreadable;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    reason = S_ISDIR(st.st_mode) ? "open: " + ErrnoText(EISDIR) : "not a regular file";
    ::close(fd);
    return ReadResult::kUnreadable;
  }
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      reason = "read: " + ErrnoText(errno);
      ::close(fd);
      return ReadResult::kUnreadable;
    }
    if (n == 0) break;
    text.append(buf, static_cast<size_t>(n));
    if (text.size() > kMaxStoreBytes) break;  // read far enough to be refused for its size
  }
  ::close(fd);
  return ReadResult::kOk;
}

// A file that is there but will not open or read may be busy or briefly out of reach (too many
// open files, a flaky card): it is tried again before it counts as unreadable.
ReadResult ReadWholeFile(const std::string& path, std::string& text, std::string& reason) {
  ReadResult r = ReadResult::kUnreadable;
  for (int attempt = 0; attempt < FileStore::kReadAttempts; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10 << attempt));
    r = ReadOnce(path, text, reason);
    if (r != ReadResult::kUnreadable) break;
  }
  return r;
}

// Makes a change of names in `dir` survive a crash. Returns 0 or an errno.
int SyncFolder(const std::string& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int err = ::fsync(fd) == 0 ? 0 : errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  return err;
}

// Creates `folder` and any missing parents; each new folder's parent is fsynced, so that the
// new name survives a crash. Returns 0 or an errno.
int MakeFolders(const std::string& folder) {
  std::filesystem::path built;
  for (const auto& part : std::filesystem::path(folder)) {
    if (part.empty()) continue;
    std::filesystem::path parent = built;
    built /= part;
    if (part == built.root_path()) continue;
    if (::mkdir(built.c_str(), 0755) == 0) {
      if (int err = SyncFolder(parent.string())) return err;
    } else if (int err = errno; err != EEXIST) {
      // A folder that is there may still answer otherwise when its parent is not writable.
      struct stat st;
      if (::stat(built.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return err;
    }
  }
  return 0;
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

// Moves a file that failed its check to the first free `<path>.bad-<N>`, keeping it for a human
// to look at. Returns 0 with the new name, or why not.
int MoveAside(const std::string& path, std::string& aside) {
  int err = EEXIST;
  for (int n = 1; n <= FileStore::kMaxBadCopies && err == EEXIST; ++n) {
    aside = path + ".bad-" + std::to_string(n);
    err = RenameNoReplace(path, aside);
  }
  return err;
}

std::string MoveAsideFailure(int err) {
  if (err == EBUSY) return "another process has the folder open";
  return err == EEXIST ? "no free .bad-<N> name up to " + std::to_string(FileStore::kMaxBadCopies) : ErrnoText(err);
}

// Removes every temporary file of this store in `folder`: each was left by a commit that never
// finished, whichever process ran it. Returns how many went.
int RemoveTempFiles(const std::string& folder) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return 0;
  int removed = 0;
  while (dirent* e = ::readdir(dir)) {
    std::string_view name = e->d_name;
    if (name.substr(0, kTempPrefix.size()) != kTempPrefix) continue;
    if (::unlinkat(::dirfd(dir), e->d_name, 0) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}

int WriteAll(int fd, const std::string& text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    p += n;
    left -= static_cast<size_t>(n);
  }
  return 0;
}

// Makes the good file at `path` the copy at `backup`: a second name for it, `link`, renamed over
// the copy keeps both names whole throughout. Where the folder cannot hold a second name, the
// file itself is renamed, `moved` says so, and until the next rename only the copy is there.
// Returns 0 or an errno.
int KeepGoodCopy(const std::string& path, const std::string& backup, const std::string& link, bool& moved) {
  moved = false;
  struct stat st;
  // Only a file, as this store writes it, is made the copy: a link put in its place is not.
  if (::lstat(path.c_str(), &st) != 0) return errno;
  if (!S_ISREG(st.st_mode)) return EINVAL;
  ::unlink(link.c_str());
  if (::link(path.c_str(), link.c_str()) == 0) {
    if (::rename(link.c_str(), backup.c_str()) == 0) return 0;
    const int err = errno;
    ::unlink(link.c_str());
    return err;
  }
  const int err = errno;
  const bool noLinks = err == EPERM || err == EOPNOTSUPP || err == EXDEV || err == EMLINK || err == ENOSYS;
  if (!noLinks) return err;
  if (::rename(path.c_str(), backup.c_str()) != 0) return errno;
  moved = true;
  return 0;
}

}  // namespace

std::optional<std::string> Store::SetProblem(const std::string& key, int32_t value) const {
  if (auto why = StoreKeyProblem(key)) return "the key " + StateWriter::Quote(key) + " " + *why;
  if (EncodedStoreBytes(entryBytes_ + EncodedEntryBytes(key, value), entries_ + 1) <= kMaxStoreBytes) return {};
  // Near the limit: what the key's line takes now is given back.
  const bool had = HasKey(key);
  const size_t bytes = entryBytes_ - (had ? EncodedEntryBytes(key, GetInt(key)) : 0) + EncodedEntryBytes(key, value);
  if (EncodedStoreBytes(bytes, entries_ + (had ? 0 : 1)) <= kMaxStoreBytes) return {};
  const std::string shown = key.size() > 40 ? key.substr(0, 40) + "..." : key;
  return "the key " + StateWriter::Quote(shown) + " would make the store larger than " +
         std::to_string(kMaxStoreBytes >> 20) + " MiB, the most it may hold";
}

bool Store::SetInt(const std::string& key, int32_t value) {
  if (auto why = SetProblem(key, value)) {
    ReportRefusal("storing under " + *why);
    return false;
  }
  const bool had = HasKey(key);
  entryBytes_ += EncodedEntryBytes(key, value) - (had ? EncodedEntryBytes(key, GetInt(key)) : 0);
  if (!had) ++entries_;
  Put(key, value);
  return true;
}

void Store::CountLoaded(const std::map<std::string, int32_t>& entries) {
  entryBytes_ = 0;
  for (const auto& [key, value] : entries) entryBytes_ += EncodedEntryBytes(key, value);
  entries_ = entries.size();
}

int32_t MemoryStore::GetInt(const std::string& key, int32_t defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void MemoryStore::Put(const std::string& key, int32_t value) { values_[key] = value; }

bool MemoryStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

FileStore::FileStore(std::string folder, LogFn log) : folder_(std::move(folder)), log_(std::move(log)) {
  path_ = (std::filesystem::path(folder_) / kFileName).string();
  backupPath_ = (std::filesystem::path(folder_) / kBackupName).string();
  if (int err = folder_.empty() ? 0 : MakeFolders(folder_)) {
    // Nothing can be read from a folder that is not there; commits will report their own failure.
    Log("store: could not create folder " + folder_ + " (" + ErrnoText(err) + ")");
  } else {
    TakeLock();
    Load();
    CountLoaded(values_);
  }
}

void FileStore::TakeLock() {
  const std::string lockPath = (std::filesystem::path(folder_) / kLockName).string();
  // The lock file holds nothing: it is only the name both processes lock.
  lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (lockFd_ < 0) {
    const int err = errno;
    // A folder that takes no new file takes no save either; its commits say so.
    if (err != EACCES && err != EROFS) Log("store: could not open " + lockPath + " (" + ErrnoText(err) + ")");
    return;
  }
  int rc;
  do rc = ::flock(lockFd_, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc == 0) {
    holdsLock_ = true;
    return;
  }
  const int err = errno;
  if (err == EWOULDBLOCK) {
    heldElsewhere_ = true;
    readOnly_ = true;
    Log("store: " + folder_ + " is open in another process: progress here will not be saved");
  } else {
    // A filesystem without locks: the store saves as before, one process trusted to write.
    Log("store: could not lock " + lockPath + " (" + ErrnoText(err) + "); another process could save over this one");
  }
  ::close(lockFd_);
  lockFd_ = -1;
}

FileStore::~FileStore() {
  // Changes still held by a frame that never reached its end are saved like the rest.
  if (TakeHeldChanges()) Save();
  if (writer_.joinable()) Stop();
  if (lockFd_ >= 0) ::close(lockFd_);
}

void FileStore::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  writer_.join();
}

StoreKeeping FileStore::Keeping() const {
  if (heldElsewhere_) return StoreKeeping::heldElsewhere;
  std::lock_guard<std::mutex> lock(mutex_);
  return readOnly_ || !lastCommitOk_ ? StoreKeeping::unsaved : StoreKeeping::kept;
}

void FileStore::Log(const std::string& line) const {
  if (log_) log_(line);
}

void FileStore::Load() {
  try {
    // Only the lock's holder knows that no other writer is mid-commit.
    if (int n = holdsLock_ ? RemoveTempFiles(folder_) : 0) {
      Log("store: removed " + std::to_string(n) + " temporary file" + (n == 1 ? "" : "s") + " of unfinished saves in " +
          (folder_.empty() ? "." : folder_));
    }
    std::string text, reason;
    // The file is still there, and may hold the player's progress: nothing goes over it.
    const auto unreadable = [&](const std::string& head, const std::string& path) {
      readOnly_ = true;
      Log(head + "could not read " + path + " (" + reason + ") after " + std::to_string(kReadAttempts) +
          " tries; running on defaults, and saving nothing, this launch");
    };

    std::string head;  // what became of the main file, when it failed its check
    bool stuck = false;  // it failed, and could not be moved out of the way
    switch (ReadWholeFile(path_, text, reason)) {
      case ReadResult::kMissing:
        break;
      case ReadResult::kUnreadable:
        unreadable("store: ", path_);
        return;
      case ReadResult::kOk: {
        StoreDecoded decoded = DecodeStore(text);
        if (decoded.ok()) {
          values_ = std::move(decoded.entries);
          mainIsGood_ = true;
          if (decoded.droppedKeys > 0) {
            Log("store: left out " + std::to_string(decoded.droppedKeys) + " key(s) of " + path_ +
                " that are not printable UTF-8 without '='");
          }
          return;
        }
        std::string aside;
        head = "store: " + path_ + " failed its check (" + decoded.error + "); ";
        // A folder another process holds is its to tidy: nothing is moved under it.
        if (int err = heldElsewhere_ ? EBUSY : MoveAside(path_, aside)) {
          // It stays where it is, so nothing may be saved over it; the copy may still be good.
          stuck = true;
          readOnly_ = true;
          head += "could not move it aside (" + MoveAsideFailure(err) + "); ";
          break;
        }
        SyncFolder(folder_);
        head += "moved aside to " + aside + "; ";
        break;
      }
    }
    const std::string readOnlyTail = stuck ? "; read-only: nothing will be saved over it" : "";

    switch (ReadWholeFile(backupPath_, text, reason)) {
      case ReadResult::kMissing:
        if (!head.empty()) Log(head + "no last good copy; " + (stuck ? "running on defaults" : "starting from defaults") + readOnlyTail);
        return;  // else a first launch
      case ReadResult::kUnreadable:
        unreadable(head.empty() ? "store: " + path_ + " is missing; " : head, backupPath_);
        return;
      case ReadResult::kOk:
        break;
    }
    StoreDecoded decoded = DecodeStore(text);
    if (head.empty()) head = "store: " + path_ + " is missing; ";
    if (decoded.ok()) {
      values_ = std::move(decoded.entries);
      Log(head + "loaded the last good copy " + backupPath_ + readOnlyTail);
      return;
    }
    head += "the last good copy " + backupPath_ + " failed its check too (" + decoded.error + "); ";
    std::string aside;
    if (int err = stuck ? EEXIST : heldElsewhere_ ? EBUSY : MoveAside(backupPath_, aside)) {
      readOnly_ = true;
      Log(head + (stuck ? std::string() : "could not move it aside (" + MoveAsideFailure(err) + "); ") +
          "running on defaults, read-only: nothing will be saved over it");
      return;
    }
    SyncFolder(folder_);
    Log(head + "moved aside to " + aside + "; starting from defaults");
  } catch (const std::exception& e) {
    values_.clear();
    readOnly_ = true;
    Log("store: could not load " + path_ + " (" + e.what() + "); read-only");
  }
}

int32_t FileStore::GetInt(const std::string& key, int32_t defaultValue) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

bool FileStore::HasKey(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return values_.count(key) != 0;
}

std::map<std::string, int32_t> FileStore::All() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return values_;
}

void FileStore::Put(const std::string& key, int32_t value) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    // An unchanged value needs no disk work, unless the file is known to be behind.
    if (it != values_.end() && it->second == value && lastCommitOk_) return;
    try {
      values_[key] = value;
    } catch (const std::exception&) {
      lastCommitOk_ = false;
      return;
    }
    if (readOnly_) {
      lastCommitOk_ = false;
      return;
    }
  }
  Changed();
}

// Hands the writer everything in memory as it stands: its next commit saves this whole, whatever
// is changed in memory while it runs.
void FileStore::Save() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (readOnly_) return;
    try {
      handed_ = values_;
    } catch (const std::exception&) {
      lastCommitOk_ = false;
      return;
    }
    ++changes_;
    // Started at the first change, not with the store: a launch that only reads (the logo's
    // first frame) runs no thread for it.
    if (!writer_.joinable()) {
      try {
        writer_ = std::thread([this] { WriterLoop(); });
      } catch (const std::system_error& e) {
        --changes_;
        lastCommitOk_ = false;
        Log(std::string("store: no thread to save with (") + e.what() + "); the values are kept in memory only");
        return;
      }
    }
  }
  wake_.notify_one();
}

bool FileStore::Flush() {
  if (TakeHeldChanges()) Save();
  std::unique_lock<std::mutex> lock(mutex_);
  drained_.wait(lock, [this] { return committed_ == changes_; });
  return lastCommitOk_;
}

uint64_t FileStore::commits() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return commits_;
}

void FileStore::WriterLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || committed_ != changes_; });
    if (committed_ == changes_) return;  // stopping, with nothing left to save
    // Everything queued up to here goes in this one commit, with the newest values.
    const uint64_t upTo = changes_;
    bool ok = false;
    try {
      std::map<std::string, int32_t> snapshot = handed_;
      lock.unlock();
      ok = Commit(snapshot);
      if (ok && onCommit_) onCommit_(snapshot);
    } catch (const std::exception& e) {
      Log("store: could not save " + path_ + " (" + e.what() + "); the values are kept in memory only");
    }
    if (!lock.owns_lock()) lock.lock();
    committed_ = upTo;
    ++commits_;
    lastCommitOk_ = ok;
    drained_.notify_all();
  }
}

// A temporary name no other process can guess ahead of this commit, so nothing can be planted
// in its place.
static std::string UnguessableSuffix() {
  std::random_device device;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%08x%08x", static_cast<unsigned>(device()), static_cast<unsigned>(device()));
  return hex;
}

bool FileStore::Commit(const std::map<std::string, int32_t>& values) {
  const std::string tmp = path_ + ".tmp-" + UnguessableSuffix();
  auto fail = [&](const char* step, int err, bool removeTmp) {
    if (removeTmp) ::unlink(tmp.c_str());
    Log("store: could not save " + path_ + " (" + step + ": " + ErrnoText(err) +
        "); the values are kept in memory only");
    return false;
  };
  const std::string text = EncodeStore(values);
  if (text.size() > kMaxStoreBytes) return fail("the store is too large to load again", EFBIG, false);

  // Only a file this commit makes is written: never one that was there, nor a link's target.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return fail("open temporary file", errno, false);
  // A mode the player gave the file (kept private, say) outlives the save.
  struct stat current;
  if (::lstat(path_.c_str(), &current) == 0 && S_ISREG(current.st_mode)) ::fchmod(fd, current.st_mode & 07777);
  if (int err = WriteAll(fd, text)) {
    ::close(fd);
    return fail("write temporary file", err, true);
  }
  if (::fsync(fd) != 0) {
    int err = errno;
    ::close(fd);
    return fail("fsync temporary file", err, true);
  }
  if (::close(fd) != 0) return fail("close temporary file", errno, true);

  if (mainIsGood_) {
    // The good file becomes the copy, on disk, before the new one takes its name.
    bool moved = false;
    const int err = KeepGoodCopy(path_, backupPath_, tmp + ".bak", moved);
    if (moved) mainIsGood_ = false;  // store.txt is gone until the rename below
    // Without the copy the commit still replaces the file whole: the player loses no value.
    if (err != 0) Log("store: could not keep the last good copy " + backupPath_ + " (" + ErrnoText(err) + ")");
    if (int syncErr = SyncFolder(folder_)) return fail("fsync folder", syncErr, true);
  }

  if (::rename(tmp.c_str(), path_.c_str()) != 0) return fail("rename over store file", errno, true);
  mainIsGood_ = true;
  if (int err = SyncFolder(folder_)) return fail("fsync folder", err, false);
  return true;
}

std::string ResolveDataDir(const std::string& commandLineDir, const std::string& fallback) {
  if (!commandLineDir.empty()) return commandLineDir;
  const char* env = std::getenv("GLOOP_DATA_DIR");
  if (env != nullptr && *env != '\0') return env;
  return fallback;
}

}  // namespace gloop
