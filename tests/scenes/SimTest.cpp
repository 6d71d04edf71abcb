// The headless script runner: the script reader's errors, fuzzed input, dumps and replay.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "SimRun.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Services.h"
#include "platform/State.h"
#include "platform/Store.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "sim/SimRecorder.h"
#include "sim/SimRunner.h"
#include "sim/SimScript.h"

namespace gloop {
namespace {

// A tiny scene: a camera, a button that logs, and a component that follows touch 0 and
// draws random numbers so replay has something to prove.
class Follower : public Component {
 public:
  GLOOP_COMPONENT(Follower)
  float roll = 0;
  // Counts the frames with a finger down, not separate touches: down at frame 2 and still held at
  // frame 3 gives 2.
  int touches = 0;
  void Update() override {
    // Drawn on each update, touched or not, so the value dumped depends on the seed and on how
    // many frames have run, not on the input.
    roll = world().random().Value();
    if (world().input().touchCount() > 0) {
      ++touches;
      Vec2 p = world().input().GetTouch(0).position;
      Vec3 w = world().mainCamera()->ScreenToWorld({p.x, p.y, 10});
      gameObject().SetPosition({w.x, w.y, 0});
    }
  }
  void DumpState(StateWriter& w) const override {
    w.Field("roll", roll);
    w.Field("touches", touches);
  }
};

// Scripts reach this scene by its index, 5. The control names they press, such as Hello and Watch,
// are the names of the objects created here.
void RegisterFixture(SceneRegistry& r) {
  r.Register(5, "Fixture", [](World& w) {
    auto& cam = w.Create("Camera");
    cam.localPosition = {0, 0, -10};
    cam.Add<Camera>().orthographicSize = 960;  // one world unit a pixel: exact round trips
    w.Create("Blob").Add<Follower>();
    auto& button = w.Create("Hello");
    button.Add<UiRect>();
    // The press comes long after this builder has returned, so the lambda holds the world's
    // address.
    button.Add<UiButton>().onPress = [world = &w] {
      world->services().Log("hello pressed");
      // An absent key counts as 0 here, so a single press stores 1, the value the replay test
      // looks for.
      world->store().SetInt("pressed", world->store().GetInt("pressed") + 1);
    };
    // A video whose result lands in the store, as the number of the result plus one.
    auto& watch = w.Create("Watch");
    watch.Add<UiRect>();
    watch.Add<UiButton>().onPress = [world = &w] {
      // Adding one keeps a result whose number is 0 apart from a key never written. A skipped
      // video stores 2.
      world->services().ShowAd("video",
                               [world](AdResult result) { world->store().SetInt("ad", static_cast<int>(result) + 1); });
    };
  });
}

// Plays the script on the fixture scene and ends each dump with a newline, so a test can split the
// result at '\n' to get one dump a line.
std::string RunFixture(const std::string& text) {
  std::string all;
  for (const std::string& line : PlaySimScript(text, RegisterFixture)) all += line + "\n";
  return all;
}

TEST(SimScript, MalformedScriptsNameTheLine) {
  struct Case {
    const char* text;
    int line;
    // A fragment the message must hold, not the whole of it, so the rest of the wording may
    // change.
    const char* words;
  } cases[] = {
      {"bogus 1\n", 1, "unknown command"},
      {"seed\n", 1, "seed N"},
      {"seed -1\n", 1, "seed N"},
      {"seed 99999999999\n", 1, "seed N"},
      {"# fine\nstore Gems\n", 2, "KEY=VALUE"},
      {"store Gems=3000000000\n", 1, "32-bit"},
      {"store =4\n", 1, "KEY=VALUE"},
      {"seed 2\nstore a=b=4\n", 2, "holds '='"},
      {"store caf\xc3=1\n", 1, "UTF-8"},
      {"dt 0\n", 1, "dt SECONDS"},
      {"dt nan\n", 1, "dt SECONDS"},
      {"dt 1e40\n", 1, "dt SECONDS"},
      {"ads maybe\n", 1, "ads ready"},
      {"ads result great\n", 1, "ads ready"},
      {"run 2\nat 1 down 10\n", 2, "X Y"},
      {"run 2\nat 1 down world 1\n", 2, "X Y"},
      {"run 2\nat 0 up\n", 2, "FRAME"},
      {"run 2\nat 1 up now\n", 2, "takes nothing"},
      {"run 2\nat 1 background now\n", 2, "takes nothing"},
      {"run 2\nat 1 press\n", 2, "press NAME"},
      {"run 2\nat 1 jump\n", 2, "unknown action"},
      {"at 3 dump\nrun 2\n", 1, "never run"},
      {"run 1\nseed 4\n", 2, "before the first"},
      {"run x\n", 1, "run FRAMES"},
      {"run 99999999999999999999\n", 1, "run FRAMES"},
      {"run 6000000\nrun 6000000\n", 2, "more than"},
      {"screen 1080\n", 1, "screen WIDTH HEIGHT"},
      {"screen -5 10\n", 1, "screen WIDTH HEIGHT"},
      {"run 1\nscreen 540 960\n", 2, "before the first"},
      {"run 2\nat 1 screen 20000 10\n", 2, "screen WIDTH HEIGHT"},
      {"safearea 0 140 0\n", 1, "safearea LEFT TOP RIGHT BOTTOM"},
      {"safearea 0 -1 0 0\n", 1, "safearea LEFT TOP RIGHT BOTTOM"},
      {"run 1\nsafearea 0 0 0 0\n", 2, "before the first"},
      {"run 2\nat 1 dt\n", 2, "dt SECONDS"},
      {"run 2\nat 1 dt -0.01\n", 2, "dt SECONDS"},
      {"run 2\nat 1 dt 2\n", 2, "dt SECONDS"},
      {"run 2\nat 1 video great\n", 2, "video finished"},
      {"ads soon\n", 1, "ads wait"},
  };
  // Script and error are new for each row, so nothing left by one case can satisfy the next. The
  // checks don't stop the loop, and each prints the script text to tell which row failed.
  for (const auto& c : cases) {
    SimScript s;
    SimParseError e;
    EXPECT_FALSE(ParseSimScript(c.text, s, e)) << c.text;
    EXPECT_EQ(e.line, c.line) << c.text;
    EXPECT_NE(e.message.find(c.words), std::string::npos) << c.text << " -> " << e.message;
  }
}

TEST(SimScript, PointsBeyondTheWorldAreErrorsNamingTheLine) {
  // Such a point would turn the camera's arithmetic, and so the slime's position, into NaN.
  struct Case {
    const char* action;
    // The limit is a million either way and belongs to the range: 1e6 and -1e6 pass, -1000001 does
    // not. Screen points are held to it as well as world points.
    bool ok;
  } cases[] = {
      {"down world 3.4e38 0", false}, {"move world 0 -1000001", false}, {"down 1e39 5", false},
      {"down inf 5", false},          {"move world nan 1", false},      {"down -1e7 0", false},
      {"down world 1e6 -1e6", true},  {"move -999999.5 0.25", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    SimScript s;
    SimParseError e;
    EXPECT_EQ(ParseSimScript(std::string("run 2\n# a point\nat 1 ") + c.action + "\n", s, e), c.ok) << e.message;
    if (!c.ok) {
      EXPECT_EQ(e.line, 3);
      EXPECT_NE(e.message.find("X and Y"), std::string::npos) << e.message;
    }
  }
}

TEST(SimScript, NulByteIsAnErrorNotATruncation) {
  SimScript s;
  SimParseError e;
  // The length is given because a plain C string would end at the zero byte and leave the valid
  // script `run 1`. The 13 bytes are 6 for the first line, 1 for the zero and 6 for the last line.
  EXPECT_FALSE(ParseSimScript(std::string("run 1\n\0run 2\n", 13), s, e));
  EXPECT_EQ(e.line, 2);
}

TEST(SimScript, UnknownSceneOrControlStopsBeforeRunning) {
  SimScript s;
  SimParseError e;
  // Parsing succeeds because the reader knows the grammar but not the scenes; the number 9 is
  // refused only when the script is checked against the registered ones.
  ASSERT_TRUE(ParseSimScript("scene 9\nrun 1\n", s, e));
  EXPECT_FALSE(ValidateSimScript(s, RegisterFixture, e));
  EXPECT_EQ(e.line, 1);
  EXPECT_NE(e.message.find("unknown scene 9"), std::string::npos);

  // The same script object is filled again, so the scene 9 of the first text must not linger, or
  // it would be reported in place of the control.
  ASSERT_TRUE(ParseSimScript("run 3\n\nat 2 press Nope\n", s, e));
  EXPECT_FALSE(ValidateSimScript(s, RegisterFixture, e));
  EXPECT_EQ(e.line, 3);
  EXPECT_NE(e.message.find("unknown control 'Nope'"), std::string::npos);
}

TEST(SimScript, ReaderSurvivesFuzzedInput) {
  // Mutations of a valid script plus raw noise: the reader must answer, never crash.
  const std::string base =
      "seed 7\nstore Gems=3 HS=2\nscene 5\ndt 0.02\nads notready\nrun 10\nat 2 down world 1 2\nat 3 up\nat 4 dump\n";
  // A fixed seed, and a generator whose sequence the standard defines, make a failing mutation
  // come back on the next run.
  std::mt19937 rng(1234);
  // The letters and signs come from the script's own words, so many edits stay close to valid
  // input; 0xff and 0x80 break the UTF-8.
  const char alphabet[] = "atrundowpm0123456789 .-=#\n\r\t\xff\x80world";
  for (int i = 0; i < 20000; ++i) {
    // Each round starts from the valid script again and makes 1 to 8 edits, so damage does not
    // pile up over the 20000 rounds.
    std::string t = base;
    int edits = 1 + static_cast<int>(rng() % 8);
    for (int k = 0; k < edits; ++k) {
      // The position may equal the size, which is a valid place to insert but not to erase or
      // overwrite; hence the checks in the other two cases.
      size_t pos = rng() % (t.size() + 1);
      switch (rng() % 3) {
        case 0:
          t.insert(pos, 1, alphabet[rng() % (sizeof alphabet - 1)]);
          break;
        case 1:
          if (pos < t.size()) t.erase(pos, 1);
          break;
        default:
          if (pos < t.size()) t[pos] = static_cast<char>(rng() & 0xff);
          break;
      }
    }
    SimScript s;
    SimParseError e;
    // A mutation may still be a valid script, and then returning at all is the whole test. A
    // refusal must name a line and give a reason.
    if (!ParseSimScript(t, s, e)) {
      EXPECT_GE(e.line, 1);
      EXPECT_FALSE(e.message.empty());
    }
  }
}

TEST(SimRun, DumpsStateEventsAndReplaysByteForByte) {
  const std::string script =
      "seed 42\nstore Gems=5\nscene 5\n"
      "at 2 down world 300 -500\nat 3 dump\nat 4 up\nat 5 press Hello\nat 6 dump\nrun 6\n";
  std::string a = RunFixture(script);
  EXPECT_EQ(a, RunFixture(script));
  // Swaps only the seed line: the text after the first newline is kept. The dumps must differ,
  // since the blob's roll is drawn from the seeded generator.
  EXPECT_NE(a, RunFixture("seed 43\n" + script.substr(script.find('\n') + 1)));

  std::istringstream lines(a);
  std::string first, second, extra;
  ASSERT_TRUE(std::getline(lines, first));
  ASSERT_TRUE(std::getline(lines, second));
  EXPECT_FALSE(std::getline(lines, extra));
  // Searching backwards from position 0 can match only at the start, so this asks whether the dump
  // begins with frame 3.
  EXPECT_EQ(first.rfind("{\"frame\":3,", 0), 0u) << first;
  EXPECT_NE(first.find("\"scene\":5"), std::string::npos);
  EXPECT_NE(first.find("\"store\":{\"Gems\":5}"), std::string::npos);
  // The scene is loaded before the first frame runs, so its event carries frame 0.
  EXPECT_NE(first.find("{\"frame\":0,\"kind\":\"scene\",\"index\":5}"), std::string::npos);
  // The world point was converted with the camera, and the blob followed the finger there.
  EXPECT_NE(first.find("\"path\":\"Blob\",\"active\":true,\"position\":[300,-500,0]"), std::string::npos) << first;
  EXPECT_NE(first.find("\"touches\":2"), std::string::npos);
  // The second dump has only the events since the first: the press's log line.
  EXPECT_EQ(second.find("\"kind\":\"scene\""), std::string::npos);
  // The press at 5 is delivered before frame 5 is counted, so its log line carries frame 4.
  EXPECT_NE(second.find("{\"frame\":4,\"kind\":\"log\",\"line\":\"hello pressed\"}"), std::string::npos) << second;
  EXPECT_NE(second.find("\"pressed\":1"), std::string::npos) << second;
}

TEST(SimRun, OneFrameDurationAndAVideoClosedWhereTheScriptSays) {
  // `at F dt` lasts one frame: the timeline's 0.25 s comes back after it.
  std::string a = RunFixture("scene 5\ndt 0.25\nat 2 dt 0.5\nat 3 dump\nrun 3\n");
  // Three frames of 0.25, 0.5 and 0.25 s make exactly 1. These fractions are exact in binary, so
  // the time prints without a rounding tail.
  EXPECT_EQ(a.rfind("{\"frame\":3,\"time\":1,", 0), 0u) << a.substr(0, 80);

  // A waiting video stays open until the script closes it, and no other is ready meanwhile.
  const std::string watch = "scene 5\nat 2 press Watch\nat 4 dump\nat 6 dump\n";
  // The dump at 6 stands before the closing of the video in the text, yet must show its result: a
  // dump shows the frame once that frame's actions are done.
  std::string waited = RunFixture(watch + "ads wait\nat 6 video skipped\nrun 6\n");
  std::string first = waited.substr(0, waited.find('\n')), second = waited.substr(waited.find('\n') + 1);
  EXPECT_EQ(first.find("\"ad\":"), std::string::npos) << first.substr(0, 120);
  EXPECT_NE(second.find("\"store\":{\"ad\":2}"), std::string::npos) << second.substr(0, 120);
  EXPECT_NE(second.find("\"call\":\"result\",\"detail\":\"skipped\""), std::string::npos);
  // Otherwise it closes at the next frame, as it always did.
  std::string closed = RunFixture(watch + "run 6\n");
  EXPECT_NE(closed.substr(0, closed.find('\n')).find("\"store\":{\"ad\":1}"), std::string::npos)
      << closed.substr(0, 120);

  SimScript s;
  SimParseError e;
  // The script is valid, since only playing it can tell that no video is open at frame 2. The run
  // then leaves a remark with line and frame instead of failing.
  ASSERT_TRUE(ParseSimScript("scene 5\nads wait\nat 2 video finished\nrun 2\n", s, e));
  std::ostringstream dumps, remarks;
  RunSimScript(s, RegisterFixture, dumps, remarks);
  EXPECT_NE(remarks.str().find("line 3: frame 2: no video is showing"), std::string::npos) << remarks.str();
}

TEST(SimRecorder, WritesWhatChangedAndNamesWhatItCannotKeep) {
  // The key with a space cannot be written as a script's KEY=VALUE, so it becomes a warning. The
  // safe area is written in whole pixels: 141.2 becomes 141.
  SimRecorder r({9, {{"Gems", 4}, {"two words", 1}}, 5, {540, 960}, false, {0, 141.2f, 0, 102}});
  const Vec2 screen{540, 960};
  // One list of touches for each frame from 1 to 6. Finger 0 goes down at 2, holds at 3, moves at
  // 4 and is gone at 5, while finger 1 is there at 4 and 5.
  const std::vector<std::vector<Touch>> frames = {
      {}, {{{10.5f, 0.1f}, 0}}, {{{10.5f, 0.1f}, 0}}, {{{11, 2}, 0}, {{300, 300}, 1}}, {{{300, 300}, 1}}, {}};
  for (size_t i = 0; i < frames.size(); ++i) {
    const int64_t f = static_cast<int64_t>(i) + 1;
    // Only frame 3 departs from the usual 1/60 s and only frame 5 from the first screen size, so
    // each should yield a single line.
    r.FrameBegins(f, f == 3 ? 0.1f : 1.0f / 60, f == 5 ? Vec2{600, 960} : screen);
    r.TouchesRead(f, frames[i]);
  }
  r.ForegroundChanged(6, true);
  const std::string script = r.Script();
  // Only changes are written; a held finger is written once, the second finger not at all.
  for (const char* line :
       {"seed 9\n", "store Gems=4\n", "scene 5\n", "screen 540 960\n", "safearea 0 141 0 102\n", "ads notready\n",
        "at 2 down 10.5 0.1\n",
        "at 3 dt 0.1\n", "at 4 move 11 2\n", "at 5 screen 600 960\n", "at 5 up\n", "at 6 background\n", "run 6\n"})
    EXPECT_NE(script.find(line), std::string::npos) << line << " in\n" << script;
  for (const char* absent : {"two words", "at 3 move", "at 6 up", "300"})
    EXPECT_EQ(script.find(absent), std::string::npos) << absent << " in\n" << script;
  // The second finger is down for two frames but is warned of once.
  ASSERT_EQ(r.warnings().size(), 2u);
  EXPECT_NE(r.warnings()[0].find("'two words'"), std::string::npos);
  EXPECT_NE(r.warnings()[1].find("second finger"), std::string::npos);
  SimScript parsed;
  SimParseError e;
  // The recording must be readable by the script reader itself, or it could not be replayed.
  EXPECT_TRUE(ParseSimScript(script, parsed, e)) << e.line << ": " << e.message;
  EXPECT_EQ(parsed.totalFrames, 6);
  EXPECT_EQ(parsed.safeArea.top, 141);
  EXPECT_EQ(parsed.safeArea.bottom, 102);
}

TEST(SimRun, CommandLineErrorsAndHelp) {
  auto sh = [](const std::string& args) {
    std::string cmd = std::string(GLOOP_BINARY) + " sim " + args + " >/dev/null 2>&1";
    int rc = std::system(cmd.c_str());
    // The call returns a wait status, not the exit code. A program ended by a signal gives -1,
    // which matches none of the expected codes.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  };
  EXPECT_EQ(sh("--help"), 0);
  EXPECT_EQ(sh("--bogus"), 2);
  EXPECT_EQ(sh(""), 2);
  // A file that cannot be read exits with 1, while wrong arguments and malformed scripts exit with
  // 2.
  EXPECT_EQ(sh("/nonexistent/script.txt"), 1);
  // A writable array, because mkstemp puts the chosen name over the X's.
  char path[] = "/tmp/gloop-sim-XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  const char bad[] = "run 1\nfly 3\n";
  // The string's closing zero is left out, as the reader would take it for an error of its own.
  ASSERT_EQ(write(fd, bad, sizeof bad - 1), static_cast<ssize_t>(sizeof bad - 1));
  close(fd);
  EXPECT_EQ(sh(path), 2);
  unlink(path);
}

TEST(SimRun, DataDirPlaysOnTheSavedFile) {
  char dir[] = "/tmp/gloop-sim-data-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string folder = dir;
  {
    // The block ends this store's life before the program opens the same folder.
    FileStore saved(folder, nullptr);
    saved.SetInt("HS", 77);
    ASSERT_TRUE(saved.Flush());
  }
  const std::string script = folder + "/run.sim", dump = folder + "/dump.json";
  {
    // Leaving the block closes the stream, so the whole script is on disk before the program reads
    // it.
    std::ofstream out(script);
    out << "store tut=0 Gems=3\nscene 2\nat 1 dump\nrun 1\n";
  }
  const std::string cmd = std::string(GLOOP_BINARY) + " sim " + script + " --data-dir " + folder + " --dump " + dump;
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream in(dump);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  // What the file held, beside what the script stored before the scene.
  EXPECT_NE(line.find("\"store\":{\"Gems\":3,\"HS\":77,\"tut\":0"), std::string::npos) << line.substr(0, 200);
  // Opened anew after the program has ended, so these values come from the file: the script's gems
  // were saved and the earlier best score survived.
  FileStore after(folder, nullptr);
  EXPECT_EQ(after.GetInt("Gems"), 3);
  EXPECT_EQ(after.GetInt("HS"), 77);
  std::error_code ec;
  // With the error code passed in, a failed clean-up neither throws nor fails the test.
  std::filesystem::remove_all(folder, ec);
}

}  // namespace
}  // namespace gloop
