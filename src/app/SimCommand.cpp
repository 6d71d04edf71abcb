/*
 * Plays a scripted session without a window and writes its state dumps. Arguments come first, then
 * the script is read, parsed and validated, then the output file and the store are opened, and
 * only then do frames run. A stage that fails returns before the next begins, so a malformed
 * script leaves an existing dump file and the data folder untouched. Messages go to standard
 * error, which keeps them out of dumps sent to standard output.
 */
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "app/Commands.h"
#include "app/Files.h"
#include "platform/ContentCheck.h"
#include "platform/Store.h"
#include "sim/SimRunner.h"
#include "sim/SimScript.h"
#include "scenes/Scenes.h"

namespace gloop {

namespace {

// The limits, defaults and exit codes here are plain text that nothing ties to the code: a change
// to kMaxScriptBytes, to the script's grammar or to a return value below has to be repeated here
// by hand.
const char* kSimHelp = R"(usage: gloop sim SCRIPT [--dump FILE] [--data-dir DIR]

Runs the game's scenes headlessly (a 1080 x 1920 screen, a fixed frame duration,
a memory store) from SCRIPT and writes state dumps as JSON, one object a line,
to FILE or to standard output. The same script and seed give byte-identical dumps.

--data-dir DIR plays on the player's store file in DIR in place of the memory
store: what it holds is loaded as the game loads it, the script's store line
writes into it before the first scene, what the game stores is saved there, and
the dumps show it all. Problems with the file go to standard error.

Script: one command a line; '#' starts a comment.
  seed N                 random seed (0..4294967295, default 1)
  store KEY=VALUE ...    store content before the first scene
  scene INDEX            the first scene (default: the lowest registered)
  screen WIDTH HEIGHT    the screen in whole pixels (default 1080 1920); another
                         shape shows another view, as a window of that shape does
  safearea L T R B       the screen's unsafe edges in pixels (a notch, a home
                         indicator): the interface keeps inside them (default none)
  dt SECONDS             frame duration from here on (default 1/60)
  ads ready|notready     whether a rewarded video is ready (default ready)
  ads result finished|skipped|failed
                         how a shown video closes (default finished)
  ads wait|close         wait: a shown video stays open, and no other is ready,
                         until 'at FRAME video' closes it; close (the default):
                         it closes at the start of the next frame
  at FRAME down X Y      finger 0 goes down in FRAME at screen pixel X Y
  at FRAME move X Y      finger 0 moves to X Y in FRAME
  at FRAME up            finger 0 lifts in FRAME
                         (write 'world X Y' in place of 'X Y' for a world point,
                         converted with that frame's camera)
  at FRAME press NAME    presses the interface control whose object is NAME
  at FRAME background    the app leaves the foreground before FRAME runs, as a
                         phone's home button does: the scene stores what it keeps
  at FRAME foreground    the app comes back to the foreground before FRAME runs
  at FRAME dt SECONDS    FRAME alone lasts SECONDS (0 to 1); the frames after it
                         go back to the 'dt' in force
  at FRAME screen WIDTH HEIGHT
                         the screen takes that size from FRAME on
  at FRAME video finished|skipped|failed
                         the shown video closes that way at the start of FRAME
  at FRAME dump          writes a dump after FRAME has run
  run FRAMES             runs that many frames (frames count from 1)

Screen pixels have their origin at the bottom-left corner, y up. A point (screen
or world) lies within -1000000 and 1000000. seed, store, scene and screen come
before the first run. `gloop --record FILE` writes a window's session in this
language: replayed, it reaches the window's state byte for byte.

A dump holds frame, time (game time), scene, store, events (since the previous
dump: sound, vibrate, cancel, log, url, ad, volume, scene, background and
foreground, each of the last two "by" the game's own request or the script)
and objects (path, active, position, scale, components with their state).

Exit codes: 0 done, 1 the script cannot be read (it must be a file of at most
64 MiB) or the dumps cannot be written whole, 2 a malformed script or bad options
(the message names the line), a store line the store cannot keep, a --data-dir
another gloop has open, or a scene that names a picture or sound with no recipe
(the message names it and its object). Running out of memory is said, exit 1.
)";

// Returns the exit code for bad options, so that a caller can print the help and leave in one
// statement. Help that was asked for takes another path: standard output and code 0.
int Usage() {
  std::fputs(kSimHelp, stderr);
  return 2;
}

}  // namespace

// Parsing starts at argv[1], so argv[0] is never taken for an option or a script. Options may
// stand before or after the script, and an option given twice keeps its last value.
int RunSimCommand(int argc, char** argv) {
  std::string scriptPath, dumpPath, dataDir;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kSimHelp, stdout);
      return 0;
    } else if (a == "--dump") {
      // The next argument is taken as the value whatever it looks like: `--dump --data-dir` names
      // a file called --data-dir.
      if (i + 1 >= argc) return Usage();
      dumpPath = argv[++i];
    } else if (a == "--data-dir") {
      // An empty folder name is refused here because an empty dataDir later means the memory
      // store; the run would otherwise play on that without a word.
      if (i + 1 >= argc || argv[i + 1][0] == '\0') return Usage();
      dataDir = argv[++i];
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "gloop sim: unknown option %s\n", a.c_str());
      return Usage();
    } else if (scriptPath.empty()) {
      // The first bare argument is the script; a second one ends in the usage text.
      scriptPath = a;
    } else {
      return Usage();
    }
  }
  if (scriptPath.empty()) return Usage();

  std::string text, why;
  if (!ReadInputFile(scriptPath, kMaxScriptBytes, text, why)) {
    std::fprintf(stderr, "gloop sim: cannot read %s: %s\n", scriptPath.c_str(), why.c_str());
    return 1;
  }

  SimScript script;
  SimParseError error;
  // Validation runs only on a script that parsed, and both steps fill the same error, so one
  // message with its line serves either failure. The scenes are registered by the same function as
  // for the run itself.
  if (!ParseSimScript(text, script, error) || !ValidateSimScript(script, RegisterGameScenes, error)) {
    std::fprintf(stderr, "%s:%d: %s\n", scriptPath.c_str(), error.line, error.message.c_str());
    return 2;
  }

  // Binary mode keeps line ends as written on every platform, which byte-identical dumps need. The
  // stream is declared at this level because `dumps` may refer to it until the end of the
  // function.
  std::ofstream file;
  if (!dumpPath.empty()) {
    file.open(dumpPath, std::ios::binary | std::ios::trunc);
    if (!file) {
      std::fprintf(stderr, "gloop sim: cannot write %s\n", dumpPath.c_str());
      return 1;
    }
  }
  // Both kinds of store end up behind the same pointer, so the store line and the run need not
  // know which one they have.
  std::unique_ptr<Store> store;
  if (!dataDir.empty()) {
    auto files = std::make_unique<FileStore>(
        dataDir, [](const std::string& line) { std::fprintf(stderr, "gloop sim: %s\n", line.c_str()); });
    // A run on a folder the game (or another run) is saving in would save over it or nothing.
    if (files->heldElsewhere()) {
      std::fprintf(stderr, "gloop sim: %s is in use by another gloop; close it first\n", dataDir.c_str());
      return 2;
    }
    store = std::move(files);
  } else {
    store = std::make_unique<MemoryStore>();
  }
  // The script's store line goes in whole or the run does not start.
  for (const auto& [key, value] : script.store) {
    if (auto refused = store->SetProblem(key, value)) {
      std::fprintf(stderr, "%s: the store line cannot be kept: %s\n", scriptPath.c_str(), refused->c_str());
      return 2;
    }
    // This has to come before the run starts, since a scene may read the store as soon as it
    // loads.
    store->SetInt(key, value);
  }
  std::ostream& dumps = dumpPath.empty() ? std::cout : file;
  try {
    // The store is given away here, so `store` must not be used afterwards. Only content errors
    // are caught; any other exception passes on to the caller.
    RunSimScript(script, RegisterGameScenes, dumps, std::cerr, std::move(store));
  } catch (const UnknownContentError& e) {
    // A scene loaded during the run names a picture or clip without a recipe.
    std::fprintf(stderr, "%s: %s\n", scriptPath.c_str(), e.what());
    return 2;
  }
  // Closing comes before the check because it flushes the buffer: a full disk may show itself only
  // then, and testing `file` earlier could report success for dumps that were cut short.
  if (!dumpPath.empty()) file.close();
  if (dumpPath.empty() ? !StandardOutputWritten() : !file) {
    std::fprintf(stderr, "gloop sim: cannot write %s: the dumps are cut short\n",
                 dumpPath.empty() ? "standard output" : dumpPath.c_str());
    return 1;
  }
  return 0;
}

}  // namespace gloop
