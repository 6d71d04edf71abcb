// The program the battery stops, fails and kills: it opens the file store in a folder, saves,
// and says what it saw on standard output, so the driver can judge from outside.
//
//   gloop_store_child DIR [--arm load|save|both] [--set KEY VALUE] [--long-key BYTES VALUE]
//                     [--plant-temp-link TARGET] [--then KEY VALUE] [--print]
//     opens the store (armed: with the fault injector counting), saves KEY (armed when
//     --arm save) and prints "save ok" or "save failed", saves --then's key unarmed, and
//     with --print lists every key=value the store holds at the end. --long-key saves a key
//     of BYTES letters; --plant-temp-link, once the store is open, puts a link to TARGET
//     where this process's temporary file would once have been named, as a hostile
//     neighbour could.
//   gloop_store_child DIR --loop
//     saves n = the stored n + 1, + 2, ... for ever, writing each n as a line once its save
//     has returned successfully; ends with code 3 when a save fails.
// Store log lines go to standard error. Exit code 0: done (whatever the saves said).
#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "StoreCommit.h"

namespace {

using gloop::FileStore;
using gloop::battery::CommitAndWait;

void Arm(bool on) {
  // Present only when the fault injector is preloaded.
  using Fn = void (*)(int);
  static auto fn = reinterpret_cast<Fn>(dlsym(RTLD_DEFAULT, "gloop_faults_arm"));
  if (fn != nullptr) fn(on ? 1 : 0);
}

void Log(const std::string& line) { std::fprintf(stderr, "log: %s\n", line.c_str()); }

int Usage() {
  std::fputs(
      "usage: gloop_store_child DIR [--arm load|save|both] [--set KEY VALUE] [--long-key BYTES VALUE]\n"
      "                         [--plant-temp-link TARGET] [--then KEY VALUE] [--print]\n"
      "       gloop_store_child DIR --loop\n",
      stderr);
  return 2;
}

[[noreturn]] void Loop(FileStore& store) {
  int32_t n = store.GetInt("n");
  for (;;) {
    ++n;
    if (!CommitAndWait(store, "n", n)) std::exit(3);
    char line[32];
    int len = std::snprintf(line, sizeof line, "%d\n", n);
    if (::write(STDOUT_FILENO, line, static_cast<size_t>(len)) != len) std::exit(4);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string dir = argv[1];
  std::string arm, setKey, thenKey, plant;
  int32_t setValue = 0, thenValue = 0;
  bool print = false, loop = false;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--arm" && i + 1 < argc) {
      arm = argv[++i];
    } else if (a == "--set" && i + 2 < argc) {
      setKey = argv[++i];
      setValue = static_cast<int32_t>(std::strtol(argv[++i], nullptr, 10));
    } else if (a == "--long-key" && i + 2 < argc) {
      setKey.assign(std::strtoul(argv[++i], nullptr, 10), 'k');
      setValue = static_cast<int32_t>(std::strtol(argv[++i], nullptr, 10));
    } else if (a == "--plant-temp-link" && i + 1 < argc) {
      plant = argv[++i];
    } else if (a == "--then" && i + 2 < argc) {
      thenKey = argv[++i];
      thenValue = static_cast<int32_t>(std::strtol(argv[++i], nullptr, 10));
    } else if (a == "--print") {
      print = true;
    } else if (a == "--loop") {
      loop = true;
    } else {
      return Usage();
    }
  }

  Arm(arm == "load" || arm == "both");
  auto store = std::make_unique<FileStore>(dir, Log);
  Arm(arm == "both");
  if (!plant.empty()) {
    std::filesystem::create_symlink(plant, std::filesystem::path(dir) / ("store.txt.tmp-" + std::to_string(getpid())));
  }
  if (loop) Loop(*store);
  if (!setKey.empty()) {
    Arm(arm == "save" || arm == "both");
    bool ok = CommitAndWait(*store, setKey, setValue);
    Arm(false);
    std::printf("save %s\n", ok ? "ok" : "failed");
  }
  if (!thenKey.empty()) CommitAndWait(*store, thenKey, thenValue);
  if (print) {
    for (const auto& [key, value] : store->All()) std::printf("%s=%d\n", key.c_str(), value);
  }
  return 0;
}
