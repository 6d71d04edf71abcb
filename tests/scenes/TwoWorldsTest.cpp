// Two games in one process: each world keeps its own class-level state (the single instances,
// the rows' alternation, the best score, the vibration switch, the panel count), so two game
// scenes played side by side, on two threads or taking turns on one, give the dumps each gives
// when played alone.
#include <gtest/gtest.h>

#include <barrier>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GameFixture.h"
#include "game/score/ScoreTracker.h"
#include "game/slime/SlimeControl.h"
#include "services/Vibration.h"
#include "sim/SimRunner.h"
#include "sim/SimScript.h"

namespace gloop {
namespace {

// What one play came to: the script's own dumps (with their events), and a fingerprint of the
// whole world after every frame, so a difference shows in the frame it begins.
struct Played {
  std::string dumps;
  std::vector<size_t> frames;
  bool operator==(const Played&) const = default;
};

SimScript ReadScript(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot open " << path;
  std::stringstream text;
  text << in.rdbuf();
  SimScript script;
  SimParseError e;
  EXPECT_TRUE(ParseSimScript(text.str(), script, e)) << path << ":" << e.line << ": " << e.message;
  return script;
}

// `afterEach` runs after every frame's fingerprint, and `atEnd` once the script is over.
Played Play(const SimScript& script, const std::function<void()>& afterEach = {},
            const std::function<void()>& atEnd = {}) {
  Played p;
  std::ostringstream dumps, remarks;
  RunSimScript(script, RegisterGameScenes, dumps, remarks, nullptr, [&](World& world, int64_t) {
    p.frames.push_back(std::hash<std::string>{}(DumpWorld(world, {})));
    if (afterEach) afterEach();
  });
  if (atEnd) atEnd();
  p.dumps = dumps.str();
  EXPECT_EQ(remarks.str(), "");
  return p;
}

TEST(TwoWorlds, TwoScriptedRunsOnTwoThreadsGiveTheirDumpsAlone) {
  // The golden run goes from the logo to the shop and back; the other dies, vibrates, opens the
  // offer panel and plays the video: between them every kind of class-level state is in use.
  const SimScript golden = ReadScript(GLOOP_GOLDEN_RUN);
  const SimScript offer = ReadScript(std::string(GLOOP_SOURCE_DIR) + "/docs/screenshots/death-offer.sim");
  const Played goldenAlone = Play(golden);
  const Played offerAlone = Play(offer);
  ASSERT_NE(goldenAlone.dumps, offerAlone.dumps);

  // Frame by frame in step, so both worlds live and play at the same time throughout the
  // shorter run; the longer then plays on alone.
  std::barrier<> step(2);
  Played goldenSide, offerSide;
  auto inStep = [&] { step.arrive_and_wait(); };
  auto leave = [&] { step.arrive_and_drop(); };
  std::thread a([&] { goldenSide = Play(golden, inStep, leave); });
  std::thread b([&] { offerSide = Play(offer, inStep, leave); });
  a.join();
  b.join();
  EXPECT_TRUE(goldenSide == goldenAlone) << "the golden run played differently beside another";
  EXPECT_TRUE(offerSide == offerAlone) << "the offer's run played differently beside another";
}

// A returning player's throw and a tap that misses, by frame; then the fall and the death menu.
void PlayFrame(testing::GameFixture& g, int frame, Vec3& from) {
  if (frame == 20) from = g.slimePosition();
  if (frame >= 20 && frame <= 32) {
    const float t = static_cast<float>(frame - 20) / 12.0f;
    g.TouchWorld(from.x + 0.4f * t, from.y - 2.6f * t);
  } else if (frame == 33 || frame == 61) {
    g.Release();
  } else if (frame == 60) {
    g.TouchWorld(0, -2);
  }
  g.world.Frame();
}

std::string Events(const HeadlessPlatform& platform) {
  std::string out;
  for (const RecordedEvent& e : platform.events())
    out += std::to_string(e.frame) + " " + e.kind + " " + e.clip + " " + std::to_string(e.ms) + "\n";
  return out;
}

struct Game {
  Game(uint32_t seed, bool vibrationOn, int best) : fixture(seed) {
    fixture.platform.store().SetInt("vibrationOn", vibrationOn ? 1 : 0);
    fixture.platform.store().SetInt(ScoreTracker::HS, best);
    fixture.world.LoadSceneNow(kGameScene);  // again, now that the store holds the settings
  }
  testing::GameFixture fixture;
  Vec3 from;
  Played played;
  void Frame(int frame) {
    PlayFrame(fixture, frame, from);
    played.frames.push_back(std::hash<std::string>{}(DumpWorld(fixture.world, {})));
  }
  void Finish() { played.dumps = Events(fixture.platform); }
};

constexpr int kFrames = 400;

Played Alone(uint32_t seed, bool vibrationOn, int best) {
  Game g(seed, vibrationOn, best);
  for (int f = 0; f < kFrames; ++f) g.Frame(f);
  g.Finish();
  return g.played;
}

TEST(TwoWorlds, TwoGameScenesTakingTurnsOnOneThreadGiveTheirDumpsAlone) {
  const Played firstAlone = Alone(7, true, 0);
  const Played secondAlone = Alone(21, false, 40);
  ASSERT_NE(firstAlone.dumps.find("vibrate"), std::string::npos) << "the first game's miss vibrates";
  ASSERT_EQ(secondAlone.dumps.find("vibrate"), std::string::npos) << "the second's vibration is off";

  auto first = std::make_unique<Game>(7, true, 0);
  auto second = std::make_unique<Game>(21, false, 40);
  for (int f = 0; f < kFrames; ++f) {
    first->Frame(f);
    second->Frame(f);
  }
  first->Finish();
  second->Finish();
  EXPECT_TRUE(first->played == firstAlone) << "the first game played differently beside another";
  EXPECT_TRUE(second->played == secondAlone) << "the second game played differently beside another";

  // Between frames the entry points reach the world named current.
  first->fixture.world.MakeCurrent();
  EXPECT_EQ(SlimeControl::instance, &first->fixture.slime());
  EXPECT_TRUE(Vibration::vibrateEnabled);
  second->fixture.world.MakeCurrent();
  EXPECT_EQ(SlimeControl::instance, &second->fixture.slime());
  EXPECT_FALSE(Vibration::vibrateEnabled);
  EXPECT_EQ(ScoreTracker::highscore, 40);
}

}  // namespace
}  // namespace gloop
