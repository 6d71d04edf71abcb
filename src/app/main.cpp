// The gloop executable: `gloop sim ...` runs the scenes headlessly from a script; anything
// else opens the game (or renders a screenshot) with the windowed backend.
#include <cstring>

#include "app/Commands.h"

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "sim") == 0) return gloop::RunSimCommand(argc - 1, argv + 1);
  return gloop::RunGameCommand(argc, argv);
}
