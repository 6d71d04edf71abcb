// The gloop executable: `gloop sim ...` runs the scenes headlessly from a script, `gloop bot ...`
// plays them headlessly run after run; anything
// else opens the game (or renders a screenshot) with the windowed backend, when it is built in.
#include <cstdio>
#include <cstring>
#include <new>

#include "app/Commands.h"

namespace {

int Run(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "sim") == 0) return gloop::RunSimCommand(argc - 1, argv + 1);
  if (argc >= 2 && std::strcmp(argv[1], "bot") == 0) return gloop::RunBotCommand(argc - 1, argv + 1);
#ifdef GLOOP_WITH_SDL
  return gloop::RunGameCommand(argc, argv);
#else
  const bool help = argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
  std::fputs(
      "gloop: this build has no window: the window and --screenshot are not built in\n"
      "(configured with -DGLOOP_WITH_SDL=OFF). It runs the game headlessly:\n"
      "  gloop sim SCRIPT [--dump FILE]   (see: gloop sim --help)\n"
      "  gloop bot --runs N ...           (see: gloop bot --help)\n",
      help ? stdout : stderr);
  return help ? 0 : 1;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    // Said without asking for more memory: the message is a literal and stderr is unbuffered.
    std::fputs("gloop: out of memory\n", stderr);
    return 1;
  }
}
