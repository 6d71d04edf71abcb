#pragma once

namespace gloop {

/// `gloop sim SCRIPT [--dump FILE]`; argv[0] is "sim". Returns the process exit code.
int RunSimCommand(int argc, char** argv);
/// `gloop bot --runs N ...`; argv[0] is "bot". Plays runs headlessly and prints their table.
int RunBotCommand(int argc, char** argv);
/// `gloop [--data-dir DIR] [--screenshot FILE.png --scene N --frames K ...]`. Returns the exit code.
/// Built only with the SDL backend (GLOOP_WITH_SDL).
int RunGameCommand(int argc, char** argv);

}  // namespace gloop
