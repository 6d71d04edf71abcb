// A quiet frame of the game scene makes no heap allocation: hanging from a bar, pulled, flying,
// and in the frame of a row shift. A frame in which something happens (an object made or
// freed, a timed sequence begun or ended, a sound or pulse recorded) may allocate, and is not
// counted; nor is the first part of the run, while the scene's lists grow to their size. Every
// allocation of the test binary is counted (bench/AllocationCounter.cpp).
#include <gtest/gtest.h>

#include <cstdint>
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
  ScriptCursor cursor(script);
  int hanging = 0, pulled = 0, flying = 0, shifts = 0, allocating = 0;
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
    const uint64_t before = ThreadAllocations();
    world.Frame();
    const uint64_t allocations = ThreadAllocations() - before;
    if (frame <= kRingListsGrownByFrame || !(events == FrameEvents::Of(world, platform))) continue;
    const bool shift = slime->barsT->position().y > field + 1;
    const char* what = shift ? "row shift" : slime->InAir() ? "flying" : touched ? "pulled" : "hanging";
    if (allocations > 0 && allocating++ == 0)
      first = std::string(what) + " frame " + std::to_string(frame) + ": " + std::to_string(allocations);
    ++(shift ? shifts : slime->InAir() ? flying : touched ? pulled : hanging);
  }
  EXPECT_EQ(allocating, 0) << "quiet frames that allocated; the first, " << first;
  // The run held what it claims: each kind of frame was seen, quiet, many times.
  EXPECT_GT(hanging, 100);
  EXPECT_GT(pulled, 20);
  EXPECT_GT(flying, 100);
  EXPECT_GT(shifts, 3);
}

}  // namespace
}  // namespace gloop
