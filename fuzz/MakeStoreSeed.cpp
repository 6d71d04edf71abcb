// Writes a store file the way the game does, into FOLDER, as a starting point for the store
// fuzzer: `gloop_fuzz_store_seed FOLDER`.
#include <cstdio>

#include "platform/Store.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: gloop_fuzz_store_seed FOLDER\n", stderr);
    return 2;
  }
  gloop::FileStore store(argv[1], [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
  const std::pair<const char*, int> keys[] = {
      {"Best", 37}, {"Gems", 120}, {"Color", 3}, {"Sound", 1}, {"Low", -2147483647 - 1}};
  for (const auto& [key, value] : keys) store.SetInt(key, value);
  return store.Flush() ? 0 : 1;
}
