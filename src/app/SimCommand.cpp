#include <cstdio>

#include "app/Commands.h"

namespace gloop {

int RunSimCommand(int, char**) { return 2; }

}  // namespace gloop
