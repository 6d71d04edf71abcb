// A window session, recorded as it is played, replays headlessly to the same state: the same
// store and the same dump, byte for byte.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../SimRun.h"
#include "platform/Camera.h"
#include "platform/World.h"
#include "sim/SimRecorder.h"
#include "sim/SimRunner.h"
#include "sim/SimScript.h"
#include "platform/sdl/SdlPlatform.h"
#include "scenes/Scenes.h"

namespace gloop {
namespace {

// The window knows no headless record of sounds and calls: the dumps are compared without it.
std::string WithoutEvents(const std::string& dump) {
  const std::string from = "\"events\":[", to = "],\"objects\":[";
  const size_t a = dump.find(from), b = dump.find(to);
  if (a == std::string::npos || b == std::string::npos || b < a) return dump;
  return dump.substr(0, a + from.size()) + dump.substr(b);
}

std::string Replay(const std::string& script) {
  const std::vector<std::string> dumps = PlaySimScript(script, RegisterGameScenes);
  return dumps.empty() ? std::string() : WithoutEvents(dumps.back());
}

void PushWindow(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  SDL_PushEvent(&e);
}

TEST(RecordReplay, AWindowSessionReplaysToTheSameStoreAndDump) {
  // A canvas that is not 9:16, frames as long as they really took, a store that is not empty.
  SdlOptions o;
  o.windowed = false;
  o.audio = false;
  o.memoryStore = true;
  o.width = 270;
  o.height = 505;
  SdlPlatform platform(o);
  ASSERT_TRUE(platform.ok()) << platform.error();
  World world(platform, 11);
  RegisterGameScenes(world.scenes());
  world.store().SetInt("Gems", 25);
  SimRecorder recorder({11, world.store().All(), kGameScene, platform.ScreenSize(), true});
  platform.SetRecorder(&recorder);
  ASSERT_TRUE(world.LoadSceneNow(kGameScene));

  using Phase = SdlPlatform::TouchPhase;
  auto touch = [&](Phase phase, float x, float y) {
    platform.InjectTouch(phase, world.mainCamera()->WorldToScreen({x, y, 0}).xy());
  };
  constexpr int kFrames = 240;
  for (int f = 1; f <= kFrames; ++f) {
    // The first pull dismisses the title and throws; a tap in flight; the app goes away a while.
    if (f == 31) touch(Phase::Down, 0, -4);
    if (f > 31 && f <= 41)
      touch(Phase::Move, 0.03f * static_cast<float>(f - 31), -4 - 0.4f * static_cast<float>(f - 31));
    if (f == 42) touch(Phase::Up, 0, 0);
    if (f == 110) touch(Phase::Down, 0, -2);
    if (f == 112) touch(Phase::Up, 0, 0);
    if (f == 150) PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    if (f == 170) PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    world.Frame();
  }
  platform.SetRecorder(nullptr);
  EXPECT_TRUE(recorder.warnings().empty());
  const std::string script = recorder.Script();
  for (const char* form : {"seed 11\n", "store Gems=25\n", "scene 2\n", "screen 270 505\n", " down ", " move ", " up\n",
                           " background\n", " foreground\n", "\nrun 240\n"})
    EXPECT_NE(script.find(form), std::string::npos) << "the record has no '" << form << "':\n" << script;

  const std::string window = DumpWorld(world, {});
  const std::string dumpAtEnd = "at " + std::to_string(kFrames) + " dump\n";
  const std::string replayed = Replay(script + dumpAtEnd);
  EXPECT_EQ(replayed, window);
  const std::string store = "\"store\":{";
  EXPECT_EQ(replayed.substr(0, replayed.find('}')), window.substr(0, window.find('}')));
  EXPECT_NE(window.find(store + "\"Gems\":25"), std::string::npos) << window.substr(0, 200);

  // Frames of 1/60 s are not what the window measured: without the measured durations the
  // replay goes elsewhere, so they are what holds it to the window's state.
  std::istringstream lines(script);
  std::string fixed;
  for (std::string line; std::getline(lines, line);)
    if (line.find(" dt ") == std::string::npos) fixed += line + "\n";
  EXPECT_NE(Replay(fixed + dumpAtEnd), window);
}

TEST(RecordReplay, TheWindowWritesItsSessionForGloopSim) {
  // The app end to end, in SDL's dummy window: --record writes a script that gloop sim plays.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("gloop-record-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "session.sim").string();
  auto sh = [](const std::string& cmd) {
    int rc = std::system((cmd + " >/dev/null 2>&1").c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  };
  const std::string gloop = GLOOP_BINARY;
  ASSERT_EQ(sh("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + gloop + " --scene 2 --seed 5 --frames 20 --data-dir " +
               dir.string() + " --record " + file),
            0);
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("seed 5\nscene 2\nscreen "), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("at 20 dt "), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("run 20\n"), std::string::npos) << text.str();
  EXPECT_EQ(sh(gloop + " sim " + file), 0);
  EXPECT_EQ(sh(gloop + " --record " + (dir / "no" / "such" / "folder.sim").string() + " --frames 1"), 1)
      << "an unwritable record must stop the window before it opens";
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace gloop
