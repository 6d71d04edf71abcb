#pragma once
// Misuse the engine refuses (an object moved under itself, a scene index nobody registered) is
// refused in every build and said in a debug build, on the error stream, naming what was refused.
// A release build stays quiet, so the refusal never shows in the game's output.
#include <string>
#ifndef NDEBUG
#include <cstdio>
#endif

namespace gloop {

/// Says, in a debug build, that the engine refused `what`.
inline void ReportRefusal([[maybe_unused]] const std::string& what) {
#ifndef NDEBUG
  std::fprintf(stderr, "gloop engine refused: %s\n", what.c_str());
#endif
}

}  // namespace gloop
