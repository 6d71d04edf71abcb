// Any bytes as a player's store file: loading must never crash; a file the store takes without
// a word must come back the same after the store has saved it again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/Store.h"

namespace {

namespace fs = std::filesystem;

fs::path folder;

// A folder of this process's own, on a memory file system when there is one: every input is a
// fresh launch with that file in its data folder.
void MakeFolder() {
  std::error_code ec;
  fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
  folder = base / ("gloop-store-fuzz-" + std::to_string(::getpid()));
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (folder.empty()) MakeFolder();
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder);
  {
    std::ofstream out(folder / "store.txt", std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  bool complained = false;
  auto log = [&](const std::string&) { complained = true; };
  std::map<std::string, int32_t> saved;
  {
    gloop::FileStore store(folder.string(), log);
    if (complained) return 0;
    // Saving what was loaded, plus one key of the game's own, and loading it again.
    int32_t before = store.GetInt("fuzz");
    store.SetInt("fuzz", before == INT32_MAX ? 0 : before + 1);
    if (!store.Flush()) return 0;
    saved = store.All();
  }
  gloop::FileStore again(folder.string(), log);
  if (complained || again.All() != saved) __builtin_trap();
  return 0;
}
