#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Rigs.h"
#include "game/slime/SlimeScaling.h"
#include "platform/GameObject.h"
#include "platform/State.h"
#include "platform/World.h"
#include "platform/headless/HeadlessPlatform.h"

namespace gloop {
namespace {

// A slime object with its size springs and a visual child, started with one frame.
struct SizeRig {
  explicit SizeRig(float frameSeconds = 1.0f / 60.0f, float startSize = 1.0f)
      : platform(frameSeconds), world(platform) {
    world.BeginBuild();
    const testing::SizedSlime s = testing::AddSizedSlime(world);
    body = s.body;
    size = s.size;
    body->localScale = {startSize, startSize, 1};
    world.EndBuild();
    world.Frame();  // start, then a frame at rest
  }
  float Width() const { return body->localScale.x; }
  float Height() const { return body->localScale.y; }

  HeadlessPlatform platform;
  World world;
  GameObject* body = nullptr;
  SlimeScaling* size = nullptr;
};

TEST(SlimeScaling, StartTakesTheSceneSizeAndRestsThere) {
  SizeRig rig(1.0f / 60.0f, 1.3f);
  EXPECT_FLOAT_EQ(rig.size->scale, 1.3f);  // not the 1.1 it was created with
  for (int i = 0; i < 30; ++i) rig.world.Frame();
  EXPECT_FLOAT_EQ(rig.size->GetRawScale(), 1.3f);
  EXPECT_FLOAT_EQ(rig.Width(), 1.3f);
  EXPECT_FLOAT_EQ(rig.Height(), 1.3f);
  EXPECT_FLOAT_EQ(rig.body->localScale.z, 1.0f);
}

TEST(SlimeScaling, SizeSpringOvershootsThenSettles) {
  SizeRig rig;
  rig.size->scale = 1.8f;
  float peak = 0;
  for (int i = 0; i < 600; ++i) {
    rig.world.Frame();
    peak = std::max(peak, rig.size->GetRawScale());
  }
  EXPECT_NEAR(peak, 2.32f, 0.01f);
  EXPECT_NEAR(rig.size->GetRawScale(), 1.8f, 1e-4f);
  EXPECT_NEAR(rig.size->speed, 0.0f, 1e-4f);
}

TEST(SlimeScaling, SquishSwingsThroughZeroAndDrawsTallOrFlat) {
  SizeRig rig;
  rig.size->squishValue = 0.3f;
  rig.world.Frame();
  // A positive squish is tall and narrow around the unsquished size.
  EXPECT_GT(rig.Height(), 1.0f);
  EXPECT_LT(rig.Width(), 1.0f);
  EXPECT_FLOAT_EQ(rig.Height() - 1.0f, rig.size->squishValue);
  EXPECT_FLOAT_EQ(1.0f - rig.Width(), rig.size->squishValue);
  EXPECT_FLOAT_EQ(rig.size->GetRawScale(), 1.0f);

  float low = 0;
  for (int i = 0; i < 600; ++i) {
    rig.world.Frame();
    low = std::min(low, rig.size->squishValue);
  }
  EXPECT_NEAR(low, -0.15f, 0.01f);
  EXPECT_NEAR(rig.size->squishValue, 0.0f, 1e-4f);
}

TEST(SlimeScaling, LongFramesStepTheSpringsLikeAThirtiethOfASecond) {
  auto kick = [](SizeRig& rig) {
    rig.size->scale = 1.8f;
    rig.size->squishValue = 0.3f;
    rig.world.Frame();
  };
  SizeRig thirtieth(1.0f / 30.0f), tenth(0.1f), whole(1.0f), sixtieth(1.0f / 60.0f);
  for (SizeRig* rig : {&thirtieth, &tenth, &whole, &sixtieth}) kick(*rig);
  for (SizeRig* rig : {&tenth, &whole}) {
    EXPECT_EQ(rig->size->speed, thirtieth.size->speed);
    EXPECT_EQ(rig->size->sSpeed, thirtieth.size->sSpeed);
    EXPECT_EQ(rig->size->squishValue, thirtieth.size->squishValue);
    EXPECT_EQ(rig->body->localScale, thirtieth.body->localScale);
  }
  // A short frame really is a smaller step.
  EXPECT_LT(sixtieth.size->speed, thirtieth.size->speed);
}

TEST(SlimeScaling, GrowingFromAPellet) {
  struct Case {
    float scale, addition;
    float expectScale;
    bool grows;  // pulses and kicks the spring
  };
  const Case cases[] = {
      {1.0f, 1.4f, 1.8f, true},   // a pellet passes scale + 0.4: size 1 gains 0.8
      {2.0f, 2.4f, 2.4f, true},   // size 2 gains 0.4
      {4.0f, 4.4f, 4.2f, true},   // size 4 gains 0.2
      {1.5f, 1.5f, 1.5f, true},   // no change of size, yet a pulse and a kick
      {1.0f, 0.5f, 1.0f, false},  // would give exactly 0
      {1.0f, 0.2f, 1.0f, false},  // would give less than 0
      {0.0f, 0.4f, 0.0f, false},  // a slime of no size would grow without end
      {0.0f, 0.0f, 0.0f, false},  // and 0/0 is no size at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("scale " + std::to_string(c.scale) + " addition " + std::to_string(c.addition));
    SizeRig rig;
    rig.size->scale = c.scale;
    rig.body->localScale = {1, 1, 1};
    rig.size->speed = 0.05f;
    rig.size->SetScale(c.addition);
    EXPECT_NEAR(rig.size->scale, c.expectScale, 1e-5f);
    EXPECT_TRUE(std::isfinite(rig.size->scale));
    EXPECT_FLOAT_EQ(rig.size->speed, c.grows ? 0.17f : 0.05f);
    EXPECT_FLOAT_EQ(rig.Width(), c.grows ? 1.13f : 1.0f);
  }
}

TEST(SlimeScaling, SquishValueIsCappedTallButNotFlat) {
  struct Case {
    float value, expect;  // at size 2
  };
  const Case cases[] = {{1.0f, 0.42f * 2 * 0.8f},
                        {0.42f, 0.42f * 2 * 0.8f},
                        {0.1f, 0.1f * 2 * 0.8f},
                        {-0.2f, -0.2f * 2 * 0.8f},
                        {-5.0f, -5.0f * 2 * 0.8f}};
  SizeRig rig;
  rig.size->scale = 2.0f;
  for (const Case& c : cases) {
    rig.size->SetSquishValue(c.value);
    EXPECT_FLOAT_EQ(rig.size->squishValue, c.expect) << "value " << c.value;
  }
}

TEST(SlimeScaling, PulseSwellsTheDrawnSlimeAndTheSpringBringsItBack) {
  SizeRig rig;
  rig.body->localScale = {1, 1, 1};
  rig.size->Pulse(1.2f);
  EXPECT_EQ(rig.body->localScale, Vec3(1.2f, 1.2f, 1.2f));
  EXPECT_FLOAT_EQ(rig.size->scale, 1.0f);  // the logical size is untouched
  for (int i = 0; i < 600; ++i) rig.world.Frame();
  EXPECT_NEAR(rig.size->GetRawScale(), 1.0f, 1e-4f);
}

// Its `Clamp` is checked with the game's shared arithmetic (MathTest.cpp).
TEST(SlimeScaling, FrameClampIsAThirtiethOfASecond) { EXPECT_FLOAT_EQ(SlimeScaling::deltaLimit, 0.033333335f); }

TEST(SlimeScaling, DumpNamesTheSpringState) {
  SizeRig rig;
  rig.size->squishValue = 0.25f;
  StateWriter w;
  rig.size->DumpState(w);
  for (const char* key : {"\"scale\"", "\"squishValue\"", "\"speed\"", "\"sSpeed\""})
    EXPECT_NE(w.str().find(key), std::string::npos) << key << " in " << w.str();
  EXPECT_NE(w.str().find("0.25"), std::string::npos) << w.str();
}

}  // namespace
}  // namespace gloop
