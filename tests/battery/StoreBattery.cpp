// The store's fault battery: it runs gloop_store_child under the fault injector (or kills it)
// and judges the store's folder from outside afterwards. Each command prints one row of the
// battery's table (| battery | runs | failures | detail |), then one line per failure, and ends
// with code 1 when anything failed.
//
//   gloop_store_battery stops            stop the program after each file call of a save and
//                                        of a load (and of a save with short writes)
//   gloop_store_battery errors           ENOSPC, EIO and EACCES at each call of a save and a load
//   gloop_store_battery kills N [SEED]   N kill -9 at random moments of a program that saves
//                                        and acknowledges each save
//   gloop_store_battery damage KEYS      every truncation and every single-bit flip of a store
//                                        of KEYS keys
//   gloop_store_battery hostile ROUNDS   a second process on a folder in use (ROUNDS times),
//                                        planted links, the size limit, a read-only folder
//                                        with a good copy, the player's file mode
//   gloop_store_battery commands         gloop itself on folders, pipes, devices, huge scripts,
//                                        little memory and outputs that cannot be written
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "StoreCommit.h"
#include "platform/StoreFormat.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using gloop::FileStore;
using gloop::battery::CommitAndWait;
using Content = std::map<std::string, int32_t>;

constexpr int kStoppedCode = 86;  // the injector's exit code at a stop point
const char* const kStoreFile = "store.txt";

// ---- Folders and files ----------------------------------------------------------------------

struct TempDir {
  fs::path path;
  TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/gloop-battery-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::exit(2);
    }
    path = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A folder's files by name, to lay the same folder down again and again.
using Snapshot = std::map<std::string, std::string>;

Snapshot Take(const fs::path& dir) {
  Snapshot files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadFile(entry.path());
  }
  return files;
}

void LayDown(const fs::path& dir, const Snapshot& files) {
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  for (const auto& [name, bytes] : files) WriteFile(dir / name, bytes);
}

int CountTemporaryFiles(const fs::path& dir) {
  int n = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().find(".tmp") != std::string::npos) ++n;
  }
  return n;
}

std::string Show(const Content& content) {
  std::string text = "{";
  for (const auto& [key, value] : content) {
    if (text.size() > 1) text += ", ";
    text += key + "=" + std::to_string(value);
  }
  return text + "}";
}

// ---- Loading from outside -------------------------------------------------------------------

struct Loaded {
  Content content;
  // What the store said while loading that is not about clearing away a temporary file: a
  // file it had to refuse, move aside or fall back from.
  std::vector<std::string> complaints;
};

Loaded Load(const fs::path& dir) {
  Loaded loaded;
  const std::string folder = dir.string();
  FileStore store(folder, [&](const std::string& line) {
    // Judged without the folder's own name, which may well hold "tmp" itself.
    std::string said = line;
    for (size_t at; (at = said.find(folder)) != std::string::npos;) said.replace(at, folder.size(), "DIR");
    if (said.find("tmp") == std::string::npos && said.find("temporary") == std::string::npos) {
      loaded.complaints.push_back(line);
    }
  });
  loaded.content = store.All();
  return loaded;
}

// ---- Running the child ----------------------------------------------------------------------

struct ChildResult {
  int status = 0;
  std::string out, err;
  bool Exited(int code) const { return WIFEXITED(status) && WEXITSTATUS(status) == code; }
  std::string How() const {
    if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return std::string("signal ") + strsignal(WTERMSIG(status));
    return "status " + std::to_string(status);
  }
};

std::vector<std::string> Environment(const std::vector<std::string>& extra) {
  // The child's own settings replace ours of the same name (the first of a name is the one seen).
  auto setHere = [&](const char* e) {
    for (const auto& x : extra) {
      if (std::strncmp(e, x.c_str(), x.find('=') + 1) == 0) return true;
    }
    return false;
  };
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "GLOOP_FAULT_", 12) != 0 && std::strncmp(*e, "LD_PRELOAD=", 11) != 0 && !setHere(*e)) {
      env.emplace_back(*e);
    }
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Starts the child with the given arguments and extra environment. `stdoutFd` (or a file when
// -1) receives its standard output; standard error goes to `errPath`.
pid_t Spawn(std::vector<std::string> args, const std::vector<std::string>& extraEnv, int stdoutFd,
            const std::string& outPath, const std::string& errPath, const char* program = GLOOP_STORE_CHILD) {
  args.insert(args.begin(), program);
  std::vector<std::string> env = Environment(extraEnv);
  auto argv = Pointers(args);
  auto envp = Pointers(env);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (stdoutFd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  int err = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) {
    std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(err));
    std::exit(2);
  }
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// Runs the child (or `program`) to its end, under the injector when `faults` is not empty.
ChildResult Run(const fs::path& scratch, const std::vector<std::string>& args, std::vector<std::string> faults,
                const char* program = GLOOP_STORE_CHILD) {
  if (!faults.empty()) {
    faults.push_back(std::string("LD_PRELOAD=") + GLOOP_FAULT_INJECTOR);
    // A sanitised child would refuse a library loaded ahead of its runtime.
    const char* asan = std::getenv("ASAN_OPTIONS");
    faults.push_back(std::string("ASAN_OPTIONS=") + (asan != nullptr ? std::string(asan) + ":" : "") +
                     "verify_asan_link_order=0");
  }
  const std::string out = (scratch / "child.out").string(), err = (scratch / "child.err").string();
  ChildResult result;
  result.status = Wait(Spawn(args, faults, -1, out, err, program));
  result.out = ReadFile(out);
  result.err = ReadFile(err);
  return result;
}

// ---- The injector's trace ------------------------------------------------------------------

struct Call {
  std::string name, path;
  long result = 0;
  int err = 0;
  std::string Text() const { return name + " " + fs::path(path).filename().string(); }
};

std::vector<Call> ReadTrace(const fs::path& path) {
  std::vector<Call> calls;
  std::istringstream in(ReadFile(path));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string n, result, err;
    Call call;
    std::getline(fields, n, '\t');
    std::getline(fields, call.name, '\t');
    std::getline(fields, call.path, '\t');
    std::getline(fields, result, '\t');
    std::getline(fields, err, '\t');
    call.result = std::atol(result.c_str());
    call.err = std::atoi(err.c_str());
    calls.push_back(call);
  }
  return calls;
}

// ---- Reporting ------------------------------------------------------------------------------

struct Tally {
  explicit Tally(std::string n) : name(std::move(n)) {}
  std::string name;
  long runs = 0;
  std::vector<std::string> failures;
  // When more failed than are listed (the damage sweep shows only the first few).
  long failed = -1;
  std::string detail;

  int Report() const {
    long count = failed >= 0 ? failed : static_cast<long>(failures.size());
    std::printf("| %s | %ld | %ld | %s |\n", name.c_str(), runs, count, detail.c_str());
    for (const auto& f : failures) std::printf("FAIL: %s\n", f.c_str());
    return count == 0 ? 0 : 1;
  }
};

// ---- The folder every sweep starts from ---------------------------------------------------

// A player's store after a few saves: the old content. The save under test changes one key.
struct Start {
  TempDir dir;
  Snapshot files;
  Content before, after;
};

constexpr const char* kChangedKey = "coins";
constexpr int32_t kChangedValue = 121;

void MakeStart(Start& start) {
  {
    FileStore store(start.dir.path.string(), nullptr);
    const std::pair<const char*, int32_t> keys[] = {{"best", 37}, {"coins", 120}, {"color", 3}, {"sound", 1}};
    for (const auto& [key, value] : keys) CommitAndWait(store, key, value);
    for (int i = 0; i < 12; ++i) CommitAndWait(store, "pad" + std::to_string(i), i * 1111 - 4000);
    start.before = store.All();
  }
  start.files = Take(start.dir.path);
  start.after = start.before;
  start.after[kChangedKey] = kChangedValue;
}

std::vector<std::string> SaveArgs(const fs::path& dir) {
  return {dir.string(), "--arm", "save", "--set", kChangedKey, std::to_string(kChangedValue)};
}

std::vector<std::string> LoadArgs(const fs::path& dir) {
  return {dir.string(), "--arm", "load", "--then", "late", "1"};
}

std::vector<std::string> FaultEnv(const fs::path& dir, const fs::path& trace, long at, const std::string& action,
                                  const std::string& err, bool shortWrites) {
  std::vector<std::string> env = {"GLOOP_FAULT_DIR=" + dir.string(), "GLOOP_FAULT_TRACE=" + trace.string(),
                                  "GLOOP_FAULT_AT=" + std::to_string(at), "GLOOP_FAULT_ACTION=" + action};
  if (!err.empty()) env.push_back("GLOOP_FAULT_ERRNO=" + err);
  if (shortWrites) env.push_back("GLOOP_FAULT_SHORT=1");
  return env;
}

// The calls a clean run of `args` makes in the folder; an empty list (and a failure) when the
// clean run itself goes wrong.
std::vector<Call> CountCalls(const Start& start, const fs::path& work, const fs::path& scratch,
                             const std::vector<std::string>& args, bool shortWrites, const std::string& what,
                             Tally& tally) {
  LayDown(work, start.files);
  fs::path trace = scratch / "trace";
  fs::remove(trace);
  ChildResult r = Run(scratch, args, FaultEnv(work, trace, 0, "none", "", shortWrites));
  std::vector<Call> calls = ReadTrace(trace);
  bool saves = std::find(args.begin(), args.end(), "--set") != args.end();
  if (!r.Exited(0) || (saves && r.out.find("save ok") == std::string::npos) || calls.empty()) {
    tally.failures.push_back(what + ": the run without faults went wrong (" + r.How() + ", " + r.out + r.err + ")");
    return {};
  }
  return calls;
}

bool OneOf(const Content& c, const Content& a, const Content& b) { return c == a || c == b; }

// Whether `loaded` keeps every key of `before` at its value (other keys may be added).
bool Keeps(const Content& loaded, const Content& before) {
  for (const auto& [key, value] : before) {
    auto it = loaded.find(key);
    if (it == loaded.end() || it->second != value) return false;
  }
  return true;
}

// After a stop or a failed step, the next save must still work and land.
void CheckNextSave(const fs::path& work, const Content& expectedBase, const std::string& what, Tally& tally) {
  Content expected = expectedBase;
  expected["after"] = 9;
  {
    FileStore store(work.string(), nullptr);
    if (!CommitAndWait(store, "after", 9)) {
      tally.failures.push_back(what + ": the next save, without faults, failed");
      return;
    }
  }
  Loaded again = Load(work);
  if (!Keeps(again.content, expected)) {
    tally.failures.push_back(what + ": after the next save the store holds " + Show(again.content));
  }
}

// ---- Stop points ------------------------------------------------------------------------------

int Stops() {
  Tally tally("stop after each file call (save, save with short writes, load)");
  Start start;
  MakeStart(start);
  TempDir scratch, workDir;
  fs::path work = workDir.path / "data";
  long points = 0;

  struct Mode {
    const char* what;
    bool save, shortWrites;
  };
  for (Mode mode : {Mode{"save", true, false}, Mode{"save, short writes", true, true}, Mode{"load", false, false}}) {
    // A load stopped part way saves nothing after it.
    std::vector<std::string> args =
        mode.save ? SaveArgs(work) : std::vector<std::string>{work.string(), "--arm", "load"};
    std::vector<Call> calls = CountCalls(start, work, scratch.path, args, mode.shortWrites, mode.what, tally);
    for (size_t k = 1; k <= calls.size(); ++k) {
      ++points;
      ++tally.runs;
      std::string what =
          std::string(mode.what) + ", stop after call " + std::to_string(k) + " (" + calls[k - 1].Text() + ")";
      LayDown(work, start.files);
      ChildResult r = Run(scratch.path, args,
                          FaultEnv(work, scratch.path / "trace-k", static_cast<long>(k), "exit", "", mode.shortWrites));
      if (!r.Exited(kStoppedCode) && !r.Exited(0)) {
        tally.failures.push_back(what + ": the program ended with " + r.How() + " " + r.err);
        continue;
      }
      Loaded loaded = Load(work);
      // A stopped load saves nothing; a stopped save leaves the old content or the new.
      Content newer = start.after;
      if (!mode.save) newer = start.before;
      if (!OneOf(loaded.content, start.before, newer)) {
        tally.failures.push_back(what + ": the store holds " + Show(loaded.content) +
                                 ", neither the old content nor the new");
      }
      for (const auto& line : loaded.complaints) tally.failures.push_back(what + ": the next load said: " + line);
      CheckNextSave(work, loaded.content, what, tally);
    }
  }
  tally.detail = std::to_string(points) + " stop points; old or new content each time, and the next save lands";
  return tally.Report();
}

// ---- Errors ---------------------------------------------------------------------------------

int Errors() {
  Tally tally("ENOSPC, EIO, EACCES at each file call (save, load)");
  Start start;
  MakeStart(start);
  TempDir scratch, workDir;
  fs::path work = workDir.path / "data";
  long saveCalls = 0, loadCalls = 0, reportedFailures = 0;

  for (const std::string phase : {"save", "load"}) {
    bool save = phase == "save";
    std::vector<std::string> args = save ? SaveArgs(work) : LoadArgs(work);
    std::vector<Call> calls = CountCalls(start, work, scratch.path, args, false, phase, tally);
    (save ? saveCalls : loadCalls) = static_cast<long>(calls.size());
    // Up to the first rename nothing of the new content can have reached the store file.
    size_t firstRename = calls.size() + 1;
    for (size_t i = 0; i < calls.size(); ++i) {
      if (calls[i].name == "rename" || calls[i].name == "link") {
        firstRename = i + 1;
        break;
      }
    }
    for (size_t k = 1; k <= calls.size(); ++k) {
      for (const char* err : {"ENOSPC", "EIO", "EACCES"}) {
        ++tally.runs;
        const Call& call = calls[k - 1];
        std::string what = phase + ", " + err + " at call " + std::to_string(k) + " (" + call.Text() + ")";
        LayDown(work, start.files);
        ChildResult r = Run(scratch.path, args,
                            FaultEnv(work, scratch.path / "trace-k", static_cast<long>(k), "errno", err, false));
        std::vector<std::string> problems;
        if (!r.Exited(0)) problems.push_back("the program ended with " + r.How() + " " + r.err);
        Loaded loaded = Load(work);
        for (const auto& line : loaded.complaints) problems.push_back("the next load said: " + line);
        if (save) {
          bool ok = r.out.find("save ok") != std::string::npos;
          if (!ok) ++reportedFailures;
          if (ok && loaded.content != start.after) {
            problems.push_back("the save said ok but the store holds " + Show(loaded.content));
          }
          if (ok && (call.name == "fsync" || call.name == "fdatasync")) {
            problems.push_back("the save said ok although its " + call.name + " failed");
          }
          if (!ok && k < firstRename && loaded.content != start.before) {
            problems.push_back("the save failed before any rename but the store holds " + Show(loaded.content));
          }
          if (!ok && !OneOf(loaded.content, start.before, start.after)) {
            problems.push_back("the store holds " + Show(loaded.content) + ", neither the old content nor the new");
          }
        } else if (!Keeps(loaded.content, start.before)) {
          problems.push_back("the old content was lost: the next launch loads " + Show(loaded.content));
        }
        if (problems.empty()) CheckNextSave(work, loaded.content, what, tally);

        if (!problems.empty()) {
          std::string text = what;
          for (const auto& p : problems) text += "; " + p;
          tally.failures.push_back(text);
        }
      }
    }
  }
  tally.detail = std::to_string(saveCalls) + " calls of a save, " + std::to_string(loadCalls) +
                 " of a load; the save reported failure in " + std::to_string(reportedFailures) + " runs";
  return tally.Report();
}

// ---- kill -9 ----------------------------------------------------------------------------------

// A child that saves n, n + 1, ... for ever, and the acknowledgements it writes on a pipe.
struct Looper {
  pid_t pid = -1;
  int fd = -1;
  int32_t lastAck;
  long acks = 0;
  std::string pending;

  Looper(const fs::path& dir, const std::string& errPath, int32_t known) : lastAck(known) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
      std::perror("pipe");
      std::exit(2);
    }
    pid = Spawn({dir.string(), "--loop"}, {}, fds[1], "", errPath);
    ::close(fds[1]);
    fd = fds[0];
  }
  // Reads what acknowledgements came within `timeoutMs`; false when none came.
  bool Read(int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return false;
    char buf[256];
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    pending.append(buf, static_cast<size_t>(n));
    for (size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1)) {
      lastAck = static_cast<int32_t>(std::atol(pending.substr(0, nl).c_str()));
      ++acks;
    }
    return true;
  }
  // Kills it, counting the acknowledgements it wrote before it died; its wait status.
  int Kill() {
    ::kill(pid, SIGKILL);
    while (Read(1000)) {
    }
    ::close(fd);
    return Wait(pid);
  }
};

int Kills(long count, uint32_t seed) {
  Tally tally("kill -9 while saving");
  TempDir dirHolder, scratch;
  fs::path dir = dirHolder.path / "data";
  Content pads;
  {
    FileStore store(dir.string(), nullptr);
    for (int i = 0; i < 16; ++i) CommitAndWait(store, "pad" + std::to_string(i), i * 7919 - 60000);
    CommitAndWait(store, "n", 0);
    pads = store.All();
    pads.erase("n");
  }
  std::mt19937 rng(seed);
  int32_t known = 0;  // the last n the store is known to hold: acknowledged or loaded
  long acksTotal = 0, beyondAck = 0;
  const std::string err = (scratch.path / "child.err").string();

  for (long i = 1; i <= count; ++i) {
    ++tally.runs;
    Looper child(dir, err, known);
    // Wait for a few acknowledgements, then a little more, then kill: this lands anywhere from
    // the start-up load to the middle of a save.
    int wantAcks = static_cast<int>(rng() % 4);
    auto delay = std::chrono::microseconds(rng() % 1500);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (child.acks < wantAcks && std::chrono::steady_clock::now() < deadline) child.Read(100);
    std::this_thread::sleep_for(delay);
    // Acknowledgements already written before the kill count too.
    const int status = child.Kill();
    const int32_t lastAck = child.lastAck;
    acksTotal += child.acks;
    if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
      ChildResult r;
      r.status = status;
      tally.failures.push_back("kill " + std::to_string(i) + ": the program ended by itself with " + r.How() + " " +
                               ReadFile(err));
    }
    Loaded loaded = Load(dir);
    Content rest = loaded.content;
    auto n = rest.find("n");
    int32_t got = n == rest.end() ? -1 : n->second;
    if (n != rest.end()) rest.erase(n);
    std::string what = "kill " + std::to_string(i) + " (last acknowledged n=" + std::to_string(lastAck) + ")";
    if (got != lastAck && got != lastAck + 1) {
      tally.failures.push_back(what + ": the store holds n=" + std::to_string(got));
    }
    if (got == lastAck + 1) ++beyondAck;
    if (rest != pads) tally.failures.push_back(what + ": the other keys changed: " + Show(loaded.content));
    for (const auto& line : loaded.complaints) tally.failures.push_back(what + ": the next load said: " + line);
    known = got;
  }
  tally.detail = "seed " + std::to_string(seed) + "; " + std::to_string(acksTotal) + " saves acknowledged; " +
                 std::to_string(beyondAck) +
                 " kills caught a save after its write landed but before its acknowledgement; " +
                 std::to_string(CountTemporaryFiles(dir)) + " temporary files left in the folder";
  return tally.Report();
}

// ---- Truncations and bit flips ---------------------------------------------------------------

int Damage(int keys) {
  Tally tally("every truncation and single-bit flip of a " + std::to_string(keys) + "-key store");
  TempDir startDir, workDir;
  Content before, after;
  {
    FileStore store(startDir.path.string(), nullptr);
    for (int i = 0; i < keys; ++i) CommitAndWait(store, "key" + std::to_string(i), i * 7919 - 50000);
    before = store.All();
    CommitAndWait(store, "key0", 123456);
    after = store.All();
  }
  Snapshot files = Take(startDir.path);
  const std::string good = files.at(kStoreFile);
  // Only a store that keeps a second file has a last good copy to fall back on.
  const bool hasCopy = files.size() > 1;
  fs::path work = workDir.path / "data";

  struct Counts {
    long same = 0, copy = 0, defaults = 0, silent = 0, wrong = 0;
  };
  auto judge = [&](const std::string& bytes, const std::string& what, Counts& counts) {
    ++tally.runs;
    Snapshot damaged = files;
    damaged[kStoreFile] = bytes;
    LayDown(work, damaged);
    Loaded loaded = Load(work);
    bool said = !loaded.complaints.empty();
    if (loaded.content == after) {
      ++counts.same;
    } else if (!said) {
      ++counts.silent;
      if (counts.silent <= 5) tally.failures.push_back(what + ": loaded " + Show(loaded.content) + " without a word");
    } else if (loaded.content == before && hasCopy) {
      ++counts.copy;
    } else if (loaded.content.empty() && !hasCopy) {
      ++counts.defaults;
    } else {
      ++counts.wrong;
      if (counts.wrong <= 5) tally.failures.push_back(what + ": loaded " + Show(loaded.content));
    }
  };

  Counts cut, flip;
  for (size_t len = 0; len < good.size(); ++len) judge(good.substr(0, len), "cut to " + std::to_string(len), cut);
  for (size_t i = 0; i < good.size(); ++i) {
    for (int bit = 0; bit < 8; ++bit) {
      std::string bytes = good;
      bytes[i] = static_cast<char>(bytes[i] ^ (1 << bit));
      judge(bytes, "bit " + std::to_string(bit) + " of byte " + std::to_string(i) + " flipped", flip);
    }
  }
  auto line = [](const char* name, const Counts& c) {
    return std::string(name) + ": " + std::to_string(c.copy) + " last good copy, " + std::to_string(c.defaults) +
           " defaults, " + std::to_string(c.same) + " same values, " + std::to_string(c.silent) + " silent, " +
           std::to_string(c.wrong) + " wrong";
  };
  // Damage that changes the values without a word is a failure; so is any outcome but the last
  // good copy when the store keeps one. Only the first few of each are listed.
  tally.failed = cut.silent + flip.silent + cut.wrong + flip.wrong;
  tally.detail = std::to_string(good.size()) + " bytes, " + (hasCopy ? "with" : "without") + " a second file; " +
                 line("truncations", cut) + "; " + line("flips", flip);
  return tally.Report();
}


// ---- Hostile neighbours -------------------------------------------------------------------------

bool Says(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The folder's files and their bytes, but for the lock file every open store keeps there.
Snapshot Contents(const fs::path& dir) {
  Snapshot files = Take(dir);
  files.erase("store.lock");
  return files;
}

// A second process on a folder another one is saving in: it must read, save nothing, say so,
// and leave the first one's saves (and its temporary files) alone.
void TwoProcesses(long rounds, Tally& tally) {
  TempDir dirHolder, scratch;
  const fs::path dir = dirHolder.path / "data";
  const std::string err = (scratch.path / "first.err").string();
  for (long i = 1; i <= rounds; ++i) {
    ++tally.runs;
    const std::string what = "two processes, round " + std::to_string(i);
    Looper first(dir, err, -1);
    while (first.acks == 0 && first.Read(5000)) {
    }
    // The second one opens the folder while the first saves on, then tries to save over it.
    ChildResult second = Run(scratch.path, {dir.string(), "--set", "n", "-1"}, {});
    if (!Says(second.out, "save failed")) tally.failures.push_back(what + ": the second process saved: " + second.out);
    if (!Says(second.err, "open in another process")) {
      tally.failures.push_back(what + ": the second process did not say the folder is in use: " + second.err);
    }
    const int status = first.Kill();
    const int32_t lastAck = first.lastAck;
    // The first one ends with code 3 if any of its saves failed: its temporary file taken away.
    if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
      tally.failures.push_back(what + ": the first process stopped by itself: " + ReadFile(err));
    }
    const Loaded loaded = Load(dir);
    const auto n = loaded.content.find("n");
    const int32_t got = n == loaded.content.end() ? -2 : n->second;
    if (got != lastAck && got != lastAck + 1) {
      tally.failures.push_back(what + ": the store holds n=" + std::to_string(got) + ", the first acknowledged " +
                               std::to_string(lastAck));
    }
  }
  // Once the first is gone, the folder is the next one's to save in.
  ++tally.runs;
  ChildResult after = Run(scratch.path, {dir.string(), "--set", "n", "7", "--print"}, {});
  if (!Says(after.out, "save ok") || !Says(after.out, "n=7")) {
    tally.failures.push_back("after the first process ended, the next could not save: " + after.out + after.err);
  }
}

// A link planted where a temporary file or the store file is to be: nothing is written through
// it, and neither the file nor its copy is left a link.
void PlantedLinks(Tally& tally) {
  TempDir dirHolder, scratch;
  const fs::path dir = dirHolder.path / "data", outside = dirHolder.path / "outside.txt";
  const std::string theirs = "someone else's file\n";
  struct Case {
    const char* what;
    bool linkStore;  // store.txt itself a link to the outside file
  };
  for (const Case& c : {Case{"a link at the temporary file's old name", false}, Case{"store.txt a link", true}}) {
    ++tally.runs;
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    WriteFile(outside, c.linkStore ? gloop::EncodeStore({{"coins", 1}}) : theirs);
    const std::string outsideBefore = ReadFile(outside);
    if (c.linkStore) fs::create_symlink(outside, dir / kStoreFile);
    Run(scratch.path, {dir.string(), "--plant-temp-link", outside.string(), "--set", "coins", "5"}, {});
    ChildResult r = Run(scratch.path, {dir.string(), "--plant-temp-link", outside.string(), "--set", "coins", "6"}, {});
    const std::string what = c.what;
    if (!Says(r.out, "save ok")) tally.failures.push_back(what + ": the save failed: " + r.err);
    if (ReadFile(outside) != outsideBefore) tally.failures.push_back(what + ": the file outside the folder was written");
    for (const char* name : {kStoreFile, "store.bak"}) {
      if (fs::is_symlink(dir / name)) tally.failures.push_back(what + ": " + name + " is left a link");
    }
    const Loaded loaded = Load(dir);
    if (loaded.content != Content{{"coins", 6}}) tally.failures.push_back(what + ": loaded " + Show(loaded.content));
  }
}

// A save the loader would refuse is refused as it is made; one just within the limit loads.
void SizeLimit(Tally& tally) {
  Start start;
  MakeStart(start);
  TempDir scratch, workDir;
  const fs::path work = workDir.path / "data";
  struct Case {
    const char* what;
    size_t keyBytes;
    bool saves;
  };
  const Case cases[] = {{"a key as long as the limit", gloop::kMaxStoreBytes, false},
                        {"a key that passes the limit by one byte", 0, false},
                        {"a key that fills the store to the limit", 0, true}};
  // The lines the start's keys take, so that the last two cases land on either side of the limit.
  size_t used = 0;
  for (const auto& [key, value] : start.before) used += gloop::EncodedEntryBytes(key, value);
  const size_t fill = gloop::kMaxStoreBytes - gloop::EncodedStoreBytes(used, start.before.size() + 1) -
                      gloop::EncodedEntryBytes("", 1);
  for (const Case& c : cases) {
    ++tally.runs;
    const size_t bytes = c.keyBytes != 0 ? c.keyBytes : fill + (c.saves ? 0 : 1);
    LayDown(work, start.files);
    const Snapshot before = Contents(work);
    ChildResult r = Run(scratch.path, {work.string(), "--long-key", std::to_string(bytes), "1"}, {});
    const std::string what = c.what;
    if (Says(r.out, "save ok") != c.saves) {
      tally.failures.push_back(what + (c.saves ? ": refused: " : ": saved: ") + r.out + r.err);
      continue;
    }
    if (!c.saves && Contents(work) != before) tally.failures.push_back(what + ": the folder changed");
    const Loaded loaded = Load(work);
    Content want = start.before;
    if (c.saves) want[std::string(bytes, 'k')] = 1;
    if (loaded.content != want) tally.failures.push_back(what + ": the next load holds " +
                                                         std::to_string(loaded.content.size()) + " keys");
    for (const auto& line : loaded.complaints) tally.failures.push_back(what + ": the next load said: " + line);
    if (c.saves && fs::file_size(work / kStoreFile) != gloop::kMaxStoreBytes) {
      tally.failures.push_back(what + ": the file has " + std::to_string(fs::file_size(work / kStoreFile)) + " bytes");
    }
  }
}

// A damaged file and a good copy in a folder that cannot be changed: the copy's values, read-only.
void ReadOnlyCopy(Tally& tally) {
  ++tally.runs;
  Start start;
  MakeStart(start);
  TempDir scratch, workDir;
  const fs::path work = workDir.path / "data";
  Snapshot files = start.files;
  files["store.bak"] = files.at(kStoreFile);
  files[kStoreFile] = files.at(kStoreFile).substr(0, 40);
  LayDown(work, files);
  const Snapshot before = Contents(work);
  ChildResult r = Run(scratch.path, {work.string(), "--arm", "both", "--set", "coins", "1", "--print"},
                      {"GLOOP_FAULT_DIR=" + work.string(), "GLOOP_FAULT_READONLY=1"});
  Content printed;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    const size_t eq = line.rfind('=');
    if (eq != std::string::npos) printed[line.substr(0, eq)] = static_cast<int32_t>(std::atol(line.c_str() + eq + 1));
  }
  printed["coins"] = start.before.at("coins");  // the refused save stays in memory
  if (printed != start.before) tally.failures.push_back("read-only folder: ran on " + Show(printed));
  if (!Says(r.out, "save failed")) tally.failures.push_back("read-only folder: the save said " + r.out);
  if (!Says(r.err, "loaded the last good copy") || !Says(r.err, "read-only")) {
    tally.failures.push_back("read-only folder: the load said " + r.err);
  }
  if (Contents(work) != before) tally.failures.push_back("read-only folder: the folder changed");
}

// The player's own mode on the file is kept by every save.
void FileMode(Tally& tally) {
  ++tally.runs;
  Start start;
  MakeStart(start);
  TempDir scratch, workDir;
  const fs::path work = workDir.path / "data";
  LayDown(work, start.files);
  fs::permissions(work / kStoreFile, fs::perms::owner_read | fs::perms::owner_write);
  Run(scratch.path, SaveArgs(work), {});
  const auto mode = fs::status(work / kStoreFile).permissions();
  if (mode != (fs::perms::owner_read | fs::perms::owner_write)) {
    char octal[8];
    std::snprintf(octal, sizeof octal, "%o", static_cast<unsigned>(mode));
    tally.failures.push_back(std::string("a store.txt of mode 600 is ") + octal + " after a save");
  }
}

int Hostile(long rounds) {
  int rc = 0;
  const std::pair<const char*, std::function<void(Tally&)>> cases[] = {
      {"two processes on one folder", [&](Tally& t) { TwoProcesses(rounds, t); }},
      {"links planted in the folder", PlantedLinks},
      {"the size limit, both ways", SizeLimit},
      {"damaged file, good copy, read-only folder", ReadOnlyCopy},
      {"the player's file mode", FileMode},
  };
  for (const auto& [name, run] : cases) {
    Tally tally(name);
    run(tally);
    rc |= tally.Report();
  }
  return rc;
}

// ---- The program's own inputs and outputs ----------------------------------------------------

#ifdef GLOOP_BINARY
// gloop given hostile inputs and outputs that cannot be written: each ends at once with a non-zero
// code and one line that says why, never with 0 over a cut file, a signal or a hang.
int Commands() {
  Tally tally("gloop's inputs and outputs");
  TempDir scratch, dataHolder;
  const fs::path dir = scratch.path, data = dataHolder.path / "player-0";
  const std::string g = GLOOP_BINARY;
  const std::string script = (dir / "short.sim").string();
  WriteFile(script, "scene 2\nat 3 dump\nrun 3\n");
  // A sparse file costs no disk: only its size matters.
  auto sparse = [&](const char* name, uintmax_t bytes) {
    const fs::path p = dir / name;
    WriteFile(p, "");
    fs::resize_file(p, bytes);
    return p.string();
  };
  const std::string over = sparse("over-64-mib.sim", (64u << 20) + 1), big = sparse("50-mib.sim", 50u << 20);
  const std::string fifo = (dir / "fifo.sim").string();
  ::mkfifo(fifo.c_str(), 0600);
  fs::create_directories(dir / "dumps");
  fs::create_symlink("/dev/full", dir / "dumps" / "run-0.jsonl");
  WriteFile(dir / "long-key.sim", "store " + std::string(gloop::kMaxStoreBytes, 'k') + "=1\nrun 1\n");
  ChildResult help = Run(dir, {"-c", "exec \"$0\" --help", g}, {}, "/bin/sh");
  const bool window = !Says(help.out + help.err, "this build has no window");

  struct Case {
    const char* what;
    std::string command;  // run by /bin/sh with $0 the program, under a time limit
    int code;
    const char* says;  // a word of its one line on standard error
    bool needsWindow = false;
    bool limitsMemory = false;  // runs under `ulimit -v`
  };
  const std::string q = "timeout -s KILL 20 \"$0\" ";
  const std::vector<Case> cases = {
      {"a folder as the script", q + "sim " + dir.string(), 1, "is a folder"},
      {"/dev/zero as the script, 1.5 GB of address space", "ulimit -v 1500000; exec " + q + "sim /dev/zero", 1,
       "not a regular file", false, true},
      {"a pipe as the script", q + "sim " + fifo, 1, "not a regular file"},
      {"a script over 64 MiB, 1.5 GB of address space", "ulimit -v 1500000; exec " + q + "sim " + over, 1,
       "larger than 64 MiB", false, true},
      {"a 50 MiB script in 60 MB of address space", "ulimit -v 60000; exec " + q + "sim " + big, 1, "out of memory",
       false, true},
      {"a store line past the size limit", q + "sim " + (dir / "long-key.sim").string() + " --data-dir " + data.string(),
       2, "larger than 4 MiB"},
      {"--dump /dev/full", q + "sim " + script + " --dump /dev/full", 1, "cannot write /dev/full"},
      {"the dumps to a full standard output", q + "sim " + script + " >/dev/full", 1, "cannot write standard output"},
      {"the bot's --csv /dev/full", q + "bot --runs 1 --minutes 1 --csv /dev/full >/dev/null", 1, "cannot write"},
      {"the bot's table to a full standard output", q + "bot --runs 1 --minutes 1 >/dev/full", 1, "cannot write"},
      {"the bot's --dump-dir on a full disk", q + "bot --runs 1 --minutes 1 --dump-dir " + (dir / "dumps").string() +
       " >/dev/null", 1, "cannot write"},
      {"--screenshot /dev/full", q + "--screenshot /dev/full --frames 2", 1, "cannot write /dev/full", true},
      {"--record /dev/full", q + "--record /dev/full --frames 2", 1, "cannot write /dev/full", true},
      {"a font that is not a font", q + "--font /etc/passwd --screenshot " + (dir / "shot.png").string() + " --frames 2",
       0, "no font found", true},
  };
#ifdef GLOOP_BINARY_SANITIZED
  const bool sanitized = true;
#else
  const bool sanitized = false;
#endif
  for (const Case& c : cases) {
    if ((c.needsWindow && !window) || (c.limitsMemory && sanitized)) continue;
    ++tally.runs;
    ChildResult r = Run(dir, {"-c", "exec 2>&1; " + c.command, g},
                        {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"}, "/bin/sh");
    // Standard error was joined to standard output above, unless the case sent that elsewhere.
    const std::string said = r.out + r.err;
    if (!r.Exited(c.code) || !Says(said, c.says)) {
      tally.failures.push_back(std::string(c.what) + ": " + r.How() + ", said: " + said.substr(0, 300));
    }
  }
  // Nothing of the refused store line reached the folder.
  if (fs::exists(data / kStoreFile)) tally.failures.push_back("the refused store line was saved");

  // A run on a folder another process is saving in is refused, and the other's saves go on.
  ++tally.runs;
  Looper holder(data, (dir / "holder.err").string(), -1);
  while (holder.acks == 0 && holder.Read(5000)) {
  }
  ChildResult r = Run(dir, {"-c", "exec " + q + "sim " + script + " --data-dir " + data.string() + " >/dev/null", g}, {},
                      "/bin/sh");
  // The chaos player clears its players' folders: not one another process holds.
  ++tally.runs;
  ChildResult chaos = Run(dir, {"-c", "exec " + q + "bot --policy chaos --kills 1 --data-dir " +
                                          dataHolder.path.string() + " >/dev/null", g}, {}, "/bin/sh");
  const int status = holder.Kill();
  if (!r.Exited(2) || !Says(r.err, "in use")) {
    tally.failures.push_back("gloop sim on a folder in use: " + r.How() + ", said: " + r.err);
  }
  if (!chaos.Exited(2) || !Says(chaos.err, "in use")) {
    tally.failures.push_back("gloop bot --policy chaos on a folder in use: " + chaos.How() + ", said: " + chaos.err);
  }
  if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
    tally.failures.push_back("gloop sim on a folder in use: the holder's saves stopped: " + ReadFile(dir / "holder.err"));
  }
  tally.detail = window ? "window built in" : "no window built in: the screenshot, record and font cases left out";
  if (sanitized) tally.detail += "; sanitised: the cases under ulimit -v left out";
  return tally.Report();
}
#endif

int Usage() {
  std::fputs("usage: gloop_store_battery stops | errors | kills N [SEED] | damage KEYS | hostile ROUNDS | commands\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string what = argv[1];
  if (what == "stops" && argc == 2) return Stops();
  if (what == "errors" && argc == 2) return Errors();
  if (what == "kills" && (argc == 3 || argc == 4)) {
    long n = std::atol(argv[2]);
    uint32_t seed = argc == 4 ? static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10)) : 1;
    return n > 0 ? Kills(n, seed) : Usage();
  }
#ifdef GLOOP_BINARY
  if (what == "commands" && argc == 2) return Commands();
#endif
  if (what == "hostile" && argc == 3) {
    long rounds = std::atol(argv[2]);
    return rounds > 0 ? Hostile(rounds) : Usage();
  }
  if (what == "damage" && argc == 3) {
    int keys = std::atoi(argv[2]);
    return keys > 0 ? Damage(keys) : Usage();
  }
  return Usage();
}
