// A quiet frame of the game scene makes no heap allocation: hanging from a bar, pulled, flying,
// the frame of a row shift, and the frames in which a pellet is eaten, a gem lands and its
// flight is destroyed, a sequence begins or ends. A frame in which an object is created, a
// sequence takes room of a size not needed before, or the headless backend writes down a sound,
// pulse or log line (its own record) may allocate, and is not counted (`FrameEvents`); nor is
// the scene load before the first frame. Every allocation of the test binary is counted
// (bench/AllocationCounter.cpp); with GLOOP_TRACE_ALLOCATIONS=1 each prints its call stack,
// after a line naming its frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "AllocationCounter.h"
#include "BenchScript.h"
#include "game/slime/SlimeControl.h"
#include "platform/World.h"
#include "platform/headless/HeadlessPlatform.h"
#include "scenes/Scenes.h"

namespace gloop {
namespace {

TEST(FrameAllocation, QuietFramesOfAScriptedRunAllocateNothing) {
  SimScript script;
  std::string why;
  ASSERT_TRUE(LoadBenchScript("ring", script, why)) << why;
  HeadlessPlatform platform;
  World world(platform, script.seed);
  for (const auto& [k, v] : script.store) platform.store().SetInt(k, v);
  RegisterGameScenes(world.scenes());
  ASSERT_TRUE(world.LoadSceneNow(script.scene ? *script.scene : kGameScene));
  const char* traceSetting = std::getenv("GLOOP_TRACE_ALLOCATIONS");
  const bool trace = traceSetting && std::string(traceSetting) == "1";
  ScriptCursor cursor(script);
  int hanging = 0, pulled = 0, flying = 0, shifts = 0, destroying = 0, sequencing = 0, allocating = 0;
  std::string first;
  for (int64_t frame = 1; frame <= script.totalFrames; ++frame) {
    bool touched = false;
    cursor.Apply(world, frame, [&](SimAction::Kind kind, Vec2 p) {
      touched = true;
      if (kind == SimAction::Kind::Up)
        platform.TouchUp();
      else
        platform.TouchDown(p);
    });
    SlimeControl* slime = SlimeControl::instance;
    ASSERT_NE(slime, nullptr);
    const float field = slime->barsT->position().y;
    const FrameEvents events = FrameEvents::Of(world, platform);
    const size_t objects = world.objects().size(), sequences = world.runningSequences();
    if (trace) std::fprintf(stderr, "-- frame %lld\n", static_cast<long long>(frame));
    TraceThreadAllocations(trace);
    const uint64_t before = ThreadAllocations();
    world.Frame();
    const uint64_t allocations = ThreadAllocations() - before;
    TraceThreadAllocations(false);
    if (!(events == FrameEvents::Of(world, platform))) continue;
    const bool shift = slime->barsT->position().y > field + 1;
    const char* what = shift ? "row shift" : slime->InAir() ? "flying" : touched ? "pulled" : "hanging";
    if (allocations > 0 && allocating++ < 10)
      first += std::string(first.empty() ? "" : ", ") + what + " frame " + std::to_string(frame) + ": " +
               std::to_string(allocations);
    ++(shift ? shifts : slime->InAir() ? flying : touched ? pulled : hanging);
    destroying += world.objects().size() < objects;
    sequencing += world.runningSequences() != sequences;
  }
  EXPECT_EQ(allocating, 0) << "quiet frames that allocated (the first ten): " << first;
  // The run held what it claims: each kind of frame was seen, quiet, many times.
  EXPECT_GT(hanging, 100);
  EXPECT_GT(pulled, 20);
  EXPECT_GT(flying, 100);
  EXPECT_GT(shifts, 3);
  EXPECT_GT(destroying, 5);
  EXPECT_GT(sequencing, 20);
}

}  // namespace
}  // namespace gloop
