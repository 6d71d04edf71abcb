// A preloaded library (LD_PRELOAD) that stands between a program and the file calls it makes
// in one folder, so the battery can stop it or fail a call at any step of a save or a load.
//
// Only calls on paths inside GLOOP_FAULT_DIR, and on descriptors opened from them, are counted,
// and only while the program has armed the injector (gloop_faults_arm, found with dlsym), so
// the program's own start-up, its logging and its pipes never shift the count.
//
//   GLOOP_FAULT_DIR     the folder (an absolute path)
//   GLOOP_FAULT_AT      the counted call to act on, from 1 (0 or unset: none)
//   GLOOP_FAULT_ACTION  exit: the call runs, then the process ends at once (_exit 86), as a
//                       power cut would leave it; errno: the call fails with GLOOP_FAULT_ERRNO
//   GLOOP_FAULT_ERRNO   ENOSPC, EIO or EACCES
//   GLOOP_FAULT_SHORT   1: every counted write writes at most half of what it was asked to
//   GLOOP_FAULT_READONLY 1: the folder is read-only, as a read-only mount is even to root:
//                       every counted call that would change it fails with EROFS
//   GLOOP_FAULT_TRACE   a file that gets one line per counted call: number, name, path, result
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

namespace {

constexpr int kExitCode = 86;
constexpr int kMaxFd = 4096;
constexpr size_t kMaxPath = 1024;

struct Config {
  char dir[kMaxPath] = {};
  size_t dirLen = 0;
  long at = 0;
  bool exitAfter = false;
  int err = 0;
  bool shortWrites = false;
  bool readOnly = false;
  int traceFd = -1;
};

Config config;
std::atomic<bool> armed{false};
std::atomic<long> counter{0};
// The path each counted descriptor was opened with, for the trace ("" when not counted).
char fdPaths[kMaxFd][kMaxPath];
std::atomic<bool> fdCounted[kMaxFd];

int ErrnoByName(const char* name) {
  if (name == nullptr) return 0;
  if (strcmp(name, "ENOSPC") == 0) return ENOSPC;
  if (strcmp(name, "EIO") == 0) return EIO;
  if (strcmp(name, "EACCES") == 0) return EACCES;
  return atoi(name);
}

__attribute__((constructor)) void ReadConfig() {
  const char* dir = getenv("GLOOP_FAULT_DIR");
  if (dir != nullptr && strlen(dir) < kMaxPath) {
    strcpy(config.dir, dir);
    config.dirLen = strlen(dir);
    while (config.dirLen > 1 && config.dir[config.dirLen - 1] == '/') config.dir[--config.dirLen] = '\0';
  }
  if (const char* at = getenv("GLOOP_FAULT_AT")) config.at = atol(at);
  const char* action = getenv("GLOOP_FAULT_ACTION");
  config.exitAfter = action != nullptr && strcmp(action, "exit") == 0;
  config.err = ErrnoByName(getenv("GLOOP_FAULT_ERRNO"));
  const char* shortWrites = getenv("GLOOP_FAULT_SHORT");
  config.shortWrites = shortWrites != nullptr && strcmp(shortWrites, "1") == 0;
  const char* readOnly = getenv("GLOOP_FAULT_READONLY");
  config.readOnly = readOnly != nullptr && strcmp(readOnly, "1") == 0;
  if (const char* trace = getenv("GLOOP_FAULT_TRACE")) {
    // The raw system call: this library's own open must not count itself.
    config.traceFd =
        static_cast<int>(syscall(SYS_openat, AT_FDCWD, trace, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
  }
}

template <typename Fn>
Fn Next(const char* name) {
  return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

bool InFolder(const char* path) {
  if (config.dirLen == 0 || path == nullptr) return false;
  if (strncmp(path, config.dir, config.dirLen) != 0) return false;
  return path[config.dirLen] == '\0' || path[config.dirLen] == '/';
}

bool CountedFd(int fd) { return fd >= 0 && fd < kMaxFd && fdCounted[fd].load(); }

bool CountedAt(int dirfd, const char* path) {
  if (path != nullptr && path[0] == '/') return InFolder(path);
  return dirfd != AT_FDCWD && CountedFd(dirfd);
}

void Trace(long n, const char* name, const char* what, long result, int err) {
  if (config.traceFd < 0) return;
  char line[kMaxPath + 128];
  int len = snprintf(line, sizeof line, "%ld\t%s\t%s\t%ld\t%d\n", n, name, what ? what : "", result, err);
  if (len > 0) syscall(SYS_write, config.traceFd, line, static_cast<size_t>(len) < sizeof line ? len : sizeof line - 1);
}

// What to do with one counted call: run it (and maybe stop after it), or fail it.
struct Step {
  long n = 0;
  bool fail = false;
  int err = 0;
};

Step Begin() {
  Step step;
  step.n = counter.fetch_add(1) + 1;
  step.fail = config.at == step.n && !config.exitAfter && config.err != 0;
  step.err = config.err;
  return step;
}

// A counted call that would change the folder.
Step BeginChange() {
  Step step = Begin();
  if (config.readOnly) {
    step.fail = true;
    step.err = EROFS;
  }
  return step;
}

// Records the call and, when this is the stop point, ends the process right after it.
long Finish(const Step& step, const char* name, const char* what, long result) {
  int err = result < 0 ? errno : 0;
  Trace(step.n, name, what, result, err);
  if (config.exitAfter && config.at == step.n) _exit(kExitCode);
  errno = err;
  return result;
}

long Failed(const Step& step, const char* name, const char* what) {
  Trace(step.n, name, what, -1, step.err);
  errno = step.err;
  return -1;
}

void Remember(int fd, const char* path) {
  if (fd < 0 || fd >= kMaxFd) return;
  snprintf(fdPaths[fd], kMaxPath, "%s", path);
  fdCounted[fd].store(true);
}

void Forget(int fd) {
  if (fd >= 0 && fd < kMaxFd) fdCounted[fd].store(false);
}

const char* FdPath(int fd) { return fd >= 0 && fd < kMaxFd ? fdPaths[fd] : ""; }

int OpenCommon(const char* name, int dirfd, const char* path, int flags, mode_t mode) {
  using OpenAt = int (*)(int, const char*, int, ...);
  static OpenAt realOpenAt = Next<OpenAt>("openat");
  bool counted = armed.load() && CountedAt(dirfd, path);
  if (!counted) return realOpenAt(dirfd, path, flags, mode);
  Step step = (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0 ? BeginChange() : Begin();
  if (step.fail) return static_cast<int>(Failed(step, name, path));
  int fd = realOpenAt(dirfd, path, flags, mode);
  if (fd >= 0) Remember(fd, path);
  return static_cast<int>(Finish(step, name, path, fd));
}

mode_t ModeArg(int flags, va_list ap) {
  return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(ap, int)) : 0;
}

}  // namespace

extern "C" {

/// Counts and acts only between gloop_faults_arm(1) and gloop_faults_arm(0).
void gloop_faults_arm(int on) { armed.store(on != 0); }

int open(const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  mode_t mode = ModeArg(flags, ap);
  va_end(ap);
  return OpenCommon("open", AT_FDCWD, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  mode_t mode = ModeArg(flags, ap);
  va_end(ap);
  return OpenCommon("open", AT_FDCWD, path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  mode_t mode = ModeArg(flags, ap);
  va_end(ap);
  return OpenCommon("openat", dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  mode_t mode = ModeArg(flags, ap);
  va_end(ap);
  return OpenCommon("openat", dirfd, path, flags, mode);
}

int __open_2(const char* path, int flags) { return OpenCommon("open", AT_FDCWD, path, flags, 0); }
int __open64_2(const char* path, int flags) { return OpenCommon("open", AT_FDCWD, path, flags, 0); }

ssize_t read(int fd, void* buf, size_t count) {
  using Fn = ssize_t (*)(int, void*, size_t);
  static Fn real = Next<Fn>("read");
  if (!armed.load() || !CountedFd(fd)) return real(fd, buf, count);
  Step step = Begin();
  if (step.fail) return Failed(step, "read", FdPath(fd));
  return Finish(step, "read", FdPath(fd), real(fd, buf, count));
}

ssize_t write(int fd, const void* buf, size_t count) {
  using Fn = ssize_t (*)(int, const void*, size_t);
  static Fn real = Next<Fn>("write");
  if (!armed.load() || !CountedFd(fd)) return real(fd, buf, count);
  Step step = Begin();
  if (step.fail) return Failed(step, "write", FdPath(fd));
  if (config.shortWrites && count > 1) count /= 2;
  return Finish(step, "write", FdPath(fd), real(fd, buf, count));
}

int fsync(int fd) {
  using Fn = int (*)(int);
  static Fn real = Next<Fn>("fsync");
  if (!armed.load() || !CountedFd(fd)) return real(fd);
  Step step = Begin();
  if (step.fail) return static_cast<int>(Failed(step, "fsync", FdPath(fd)));
  return static_cast<int>(Finish(step, "fsync", FdPath(fd), real(fd)));
}

int fdatasync(int fd) {
  using Fn = int (*)(int);
  static Fn real = Next<Fn>("fdatasync");
  if (!armed.load() || !CountedFd(fd)) return real(fd);
  Step step = Begin();
  if (step.fail) return static_cast<int>(Failed(step, "fdatasync", FdPath(fd)));
  return static_cast<int>(Finish(step, "fdatasync", FdPath(fd), real(fd)));
}

int close(int fd) {
  using Fn = int (*)(int);
  static Fn real = Next<Fn>("close");
  if (!armed.load() || !CountedFd(fd)) {
    Forget(fd);
    return real(fd);
  }
  Step step = Begin();
  Forget(fd);
  // Linux frees the descriptor even when close reports an error, so a failed close still closes.
  int result = real(fd);
  if (step.fail) return static_cast<int>(Failed(step, "close", FdPath(fd)));
  return static_cast<int>(Finish(step, "close", FdPath(fd), result));
}

int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, unsigned int flags) {
  using Fn = int (*)(int, const char*, int, const char*, unsigned int);
  static Fn real = Next<Fn>("renameat2");
  if (!armed.load() || !(CountedAt(olddirfd, oldpath) || CountedAt(newdirfd, newpath))) {
    return real(olddirfd, oldpath, newdirfd, newpath, flags);
  }
  Step step = BeginChange();
  if (step.fail) return static_cast<int>(Failed(step, "rename", newpath));
  return static_cast<int>(Finish(step, "rename", newpath, real(olddirfd, oldpath, newdirfd, newpath, flags)));
}

int renameat(int olddirfd, const char* oldpath, int newdirfd, const char* newpath) {
  using Fn = int (*)(int, const char*, int, const char*);
  static Fn real = Next<Fn>("renameat");
  if (!armed.load() || !(CountedAt(olddirfd, oldpath) || CountedAt(newdirfd, newpath))) {
    return real(olddirfd, oldpath, newdirfd, newpath);
  }
  Step step = BeginChange();
  if (step.fail) return static_cast<int>(Failed(step, "rename", newpath));
  return static_cast<int>(Finish(step, "rename", newpath, real(olddirfd, oldpath, newdirfd, newpath)));
}

int rename(const char* oldpath, const char* newpath) {
  using Fn = int (*)(const char*, const char*);
  static Fn real = Next<Fn>("rename");
  if (!armed.load() || !(InFolder(oldpath) || InFolder(newpath))) return real(oldpath, newpath);
  Step step = BeginChange();
  if (step.fail) return static_cast<int>(Failed(step, "rename", newpath));
  return static_cast<int>(Finish(step, "rename", newpath, real(oldpath, newpath)));
}

int linkat(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, int flags) {
  using Fn = int (*)(int, const char*, int, const char*, int);
  static Fn real = Next<Fn>("linkat");
  if (!armed.load() || !(CountedAt(olddirfd, oldpath) || CountedAt(newdirfd, newpath))) {
    return real(olddirfd, oldpath, newdirfd, newpath, flags);
  }
  Step step = BeginChange();
  if (step.fail) return static_cast<int>(Failed(step, "link", newpath));
  return static_cast<int>(Finish(step, "link", newpath, real(olddirfd, oldpath, newdirfd, newpath, flags)));
}

int link(const char* oldpath, const char* newpath) {
  using Fn = int (*)(const char*, const char*);
  static Fn real = Next<Fn>("link");
  if (!armed.load() || !(InFolder(oldpath) || InFolder(newpath))) return real(oldpath, newpath);
  Step step = BeginChange();
  if (step.fail) return static_cast<int>(Failed(step, "link", newpath));
  return static_cast<int>(Finish(step, "link", newpath, real(oldpath, newpath)));
}

int unlinkat(int dirfd, const char* path, int flags) {
  using Fn = int (*)(int, const char*, int);
  static Fn real = Next<Fn>("unlinkat");
  if (!armed.load() || !CountedAt(dirfd, path)) return real(dirfd, path, flags);
  Step step = BeginChange();
  if (step.fail) return static_cast<int>(Failed(step, "unlink", path));
  return static_cast<int>(Finish(step, "unlink", path, real(dirfd, path, flags)));
}

int unlink(const char* path) {
  using Fn = int (*)(const char*);
  static Fn real = Next<Fn>("unlink");
  if (!armed.load() || !InFolder(path)) return real(path);
  Step step = BeginChange();
  if (step.fail) return static_cast<int>(Failed(step, "unlink", path));
  return static_cast<int>(Finish(step, "unlink", path, real(path)));
}

// std::filesystem::remove goes through here, and glibc's remove does not call unlink by name.
int remove(const char* path) {
  using Fn = int (*)(const char*);
  static Fn real = Next<Fn>("remove");
  if (!armed.load() || !InFolder(path)) return real(path);
  Step step = BeginChange();
  if (step.fail) return static_cast<int>(Failed(step, "unlink", path));
  return static_cast<int>(Finish(step, "unlink", path, real(path)));
}

int mkdir(const char* path, mode_t mode) {
  using Fn = int (*)(const char*, mode_t);
  static Fn real = Next<Fn>("mkdir");
  if (!armed.load() || !InFolder(path)) return real(path, mode);
  Step step = BeginChange();
  if (step.fail) return static_cast<int>(Failed(step, "mkdir", path));
  return static_cast<int>(Finish(step, "mkdir", path, real(path, mode)));
}

}  // extern "C"
