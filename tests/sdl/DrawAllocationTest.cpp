// A steady frame drawn by the SDL backend makes no heap allocation of ours: through the first
// launches of docs/screenshots/ring.sim on the offscreen canvas, plain and glowing, every frame
// whose drawing made no picture (it showed no picture size, look or line of text it had not
// shown before, so made no texture and no small copy for the glow) allocated nothing while it was drawn and presented. The frame's logic is not
// counted (its own test is FrameAllocationTest), nor are the first frames, while the scene's
// first pictures are made. Every allocation of the test binary is counted
// (bench/AllocationCounter.cpp).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "BenchScript.h"
#include "CountedSdlPlatform.h"
#include "platform/GlowSpread.h"
#include "platform/World.h"
#include "scenes/FrontEndData.h"
#include "scenes/Scenes.h"

namespace gloop {
namespace {

struct Case {
  const char* name;
  int colour;  // the slime's: 12 glows
};

class DrawAllocation : public ::testing::TestWithParam<Case> {};

TEST_P(DrawAllocation, SteadyDrawnFramesAllocateNothing) {
  SimScript script;
  std::string why;
  ASSERT_TRUE(LoadBenchScript("ring", script, why)) << why;
  SdlOptions o;
  o.windowed = false;
  o.width = 540;
  o.height = 960;
  o.audio = false;
  o.memoryStore = true;
  o.fixedFrameSeconds = 1.0f / 60.0f;
  CountedSdlPlatform platform(o);
  ASSERT_TRUE(platform.ok()) << platform.error();
  for (const auto& [k, v] : script.store) platform.store().SetInt(k, v);
  platform.store().SetInt("Color", GetParam().colour);
  World world(platform, script.seed);
  RegisterGameScenes(world.scenes());
  // As a player reaches it: through the entry prompt, which warms the game scene up.
  platform.WarmUpShaders(front_end::warmUpCollection);
  ASSERT_TRUE(world.LoadSceneNow(script.scene ? *script.scene : kGameScene));
  constexpr int kFirstFrames = 30, kFrames = 230;
  ScriptCursor cursor(script);
  int steady = 0, allocating = 0;
  std::string first;
  for (int frame = 1; frame <= kFrames; ++frame) {
    cursor.Apply(world, frame, [&](SimAction::Kind kind, Vec2 p) { platform.Touch(kind, p); });
    world.Frame();
    if (frame <= kFirstFrames || platform.madePicture) continue;
    ++steady;
    if (platform.drawnOurs > 0 && allocating++ == 0)
      first = "frame " + std::to_string(frame) + ": " + std::to_string(platform.drawnOurs);
  }
  EXPECT_EQ(allocating, 0) << "steady frames that allocated while drawn; the first, " << first;
  // Most frames of play show nothing new: the run held many steady frames.
  EXPECT_GT(steady, 100);
}

// The drawing thread spreads the GPU's glow only now and then (the bands the bloom's threads
// have not taken): once it has taken its room, laying a part wider than a run of columns from a
// stand-in and spreading the whole glow allocate nothing on it.
TEST(GlowRoom, AThreadThatHasItsRoomLaysAndSpreadsWithoutAllocating) {
  constexpr int w = 300, h = 60;
  PixelImage part;
  part.width = 140;
  part.height = 6;
  part.rgba.assign(static_cast<size_t>(part.width * part.height) * 4, 255);
  std::vector<uint32_t> in(w * h, 0), out(w * h, 0);
  std::vector<std::pair<int, int>> lit(h);
  const auto taps = GlowTapsFor(4.0f * h);
  const PixelRect all{0, 0, w, h};
  uint64_t made = 1;
  std::thread([&] {
    ReserveGlowRows(w, h);
    const uint64_t before = ThreadAllocations();
    LayGlow(part, {4, 20, 290, 12, 0, false, false, 255, 200, 100, 255}, in.data(), w, h);
    SpreadGlowRows(in.data(), w, h, taps, {&all, 1}, 0, h, out.data(), lit.data());
    made = ThreadAllocations() - before;
  }).join();
  EXPECT_EQ(made, 0u);
  EXPECT_NE(out[26 * w + 150], 0u) << "the part was laid and spread";
}

INSTANTIATE_TEST_SUITE_P(Colours, DrawAllocation, ::testing::Values(Case{"plain", 0}, Case{"glowing", 12}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace gloop
