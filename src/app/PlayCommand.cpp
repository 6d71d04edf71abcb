#include <cstdio>

#include "app/Commands.h"

namespace gloop {

int RunGameCommand(int, char**) {
  std::puts("The windowed game is not built yet. What runs so far: `gloop sim SCRIPT` (see `gloop sim --help`).");
  return 0;
}

}  // namespace gloop
