#include <gtest/gtest.h>

#include "game/slime/RelativeCamera.h"
#include "platform/GameObject.h"
#include "platform/Particles.h"
#include "platform/World.h"
#include "platform/headless/HeadlessPlatform.h"

namespace gloop {
namespace {

constexpr Vec2 kRest{0.5f, 2.0f};

// A camera at its rest position following a bare slime object.
struct CameraRig {
  explicit CameraRig(Vec3 slimeAt, float frameSeconds = 1.0f / 60.0f) : platform(frameSeconds), world(platform) {
    world.BeginBuild();
    slime = &world.Create("Slime");
    slime->localPosition = slimeAt;
    auto& cam = world.Create("Camera");
    cam.localPosition = {kRest.x, kRest.y, -10};
    camera = &cam.Add<RelativeCamera>();
    camera->slime = slime;
    world.EndBuild();
    world.Frame();
  }
  Vec3 at() const { return camera->gameObject().localPosition; }

  HeadlessPlatform platform;
  World world;
  GameObject* slime;
  RelativeCamera* camera;
};

TEST(FollowCamera, FollowsANinthSidewaysAndAThirdUpWithAFloor) {
  struct Case {
    Vec2 slime;
    Vec2 offset;
  };
  const Case cases[] = {
      {{0, -4}, {0, -1.0f / 3}},        // hanging on the row line
      {{2.7f, -4}, {0.3f, -1.0f / 3}},  // swung to the right
      {{-1.8f, 2}, {-0.2f, 5.0f / 3}},  // high up and left
      {{0, -6}, {0, -1}},               // the floor is reached here
      {{0, -40}, {0, -1}},              // far below the screen: no further
  };
  for (const Case& c : cases) {
    CameraRig rig({c.slime.x, c.slime.y, 0});
    SCOPED_TRACE(testing::Message() << "slime at " << c.slime.x << ", " << c.slime.y);
    EXPECT_NEAR(rig.at().x, kRest.x + c.offset.x, 1e-6f);
    EXPECT_NEAR(rig.at().y, kRest.y + c.offset.y, 1e-6f);
    EXPECT_EQ(rig.at().z, -10);
    EXPECT_FALSE(rig.camera->isShake);
    EXPECT_EQ(rig.camera->defualt, kRest);
  }
}

TEST(FollowCamera, FollowIsExactEveryFrameWhateverItsLength) {
  CameraRig rig({0, -4, 0}, 0.2f);
  rig.slime->localPosition = {0.9f, 1, 0};
  rig.world.Frame();
  EXPECT_NEAR(rig.at().x, kRest.x + 0.1f, 1e-6f);
  EXPECT_NEAR(rig.at().y, kRest.y + 4.0f / 3, 1e-6f);
}

TEST(FollowCamera, StartsAtRestAndAsksForSixtyFrames) {
  CameraRig rig({0, -4, 0});
  EXPECT_EQ(rig.camera->staticDefualt, kRest);
  EXPECT_EQ(rig.camera->speed, Vec2(0, 0));
  EXPECT_EQ(rig.world.time().targetFrameRate, 60);
  EXPECT_EQ(RelativeCamera::instance, rig.camera);
}

// The kick of a slime falling at (3, 4): 1.2 units per 1/70 s along (0.6, 0.8). Expected figures
// of the first spring step come from the spring worked out by hand in double precision.
TEST(FollowCamera, DeathKickSpringsTheBase) {
  struct Case {
    float frame;
    Vec2 base;   // displacement of `defualt` from rest after one step
    Vec2 speed;  // shake velocity after one step
  };
  const Case cases[] = {
      {1.0f / 60, {0.84f, 1.12f}, {0.5426086f, 0.7234781f}},
      {1.0f / 30, {1.68f, 2.24f}, {0.2842098f, 0.3789464f}},
      {0.2f, {1.68f, 2.24f}, {0.2842098f, 0.3789464f}},  // a long frame steps as 1/30 s does
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "frame of " << c.frame << " s");
    CameraRig rig({0, -4, 0}, c.frame);
    rig.camera->AddSpeed({3, 4, 0});
    EXPECT_TRUE(rig.camera->isShake);
    EXPECT_NEAR(rig.camera->speed.x, 0.72f, 1e-6f);
    EXPECT_NEAR(rig.camera->speed.y, 0.96f, 1e-6f);

    rig.world.Frame();
    // The camera is placed from the base as it was before this frame's spring step.
    EXPECT_NEAR(rig.at().x, kRest.x, 1e-6f);
    EXPECT_NEAR(rig.at().y, kRest.y - 1.0f / 3, 1e-6f);
    EXPECT_NEAR(rig.camera->defualt.x - kRest.x, c.base.x, 1e-5f);
    EXPECT_NEAR(rig.camera->defualt.y - kRest.y, c.base.y, 1e-5f);
    EXPECT_NEAR(rig.camera->speed.x, c.speed.x, 1e-5f);
    EXPECT_NEAR(rig.camera->speed.y, c.speed.y, 1e-5f);

    rig.world.Frame();
    EXPECT_NEAR(rig.at().x, kRest.x + c.base.x, 1e-5f);
    EXPECT_NEAR(rig.at().y, kRest.y + c.base.y - 1.0f / 3, 1e-5f);
  }
}

TEST(FollowCamera, ShakeSettlesBackToRestAndNeverStops) {
  CameraRig rig({0, -4, 0});
  rig.camera->AddSpeed({-5, -20, 0});
  for (int i = 0; i < 600; ++i) rig.world.Frame();
  EXPECT_TRUE(rig.camera->isShake);
  EXPECT_NEAR(rig.camera->defualt.x, kRest.x, 1e-3f);
  EXPECT_NEAR(rig.camera->defualt.y, kRest.y, 1e-3f);
  EXPECT_EQ(rig.camera->staticDefualt, kRest);
}

TEST(FollowCamera, StillSlimeGivesNoKick) {
  CameraRig rig({0, -4, 0});
  rig.camera->AddSpeed({0, 0, 0});
  EXPECT_TRUE(rig.camera->isShake);
  EXPECT_EQ(rig.camera->speed, Vec2(0, 0));
  for (int i = 0; i < 5; ++i) rig.world.Frame();
  EXPECT_EQ(rig.camera->defualt, kRest);
}

TEST(FollowCamera, BloomSwitchOnlyActsOnAHandedOverEffect) {
  // Before any camera lives, and then before any effect is handed over, the switch does nothing.
  ASSERT_EQ(RelativeCamera::instance, nullptr);
  RelativeCamera::DisableBloom();
  RelativeCamera::EnableBloom();
  CameraRig rig({0, -4, 0});
  RelativeCamera::DisableBloom();
  RelativeCamera::EnableBloom();
  EXPECT_FALSE(rig.camera->hasBloom);

  auto& bloom = rig.camera->gameObject().Add<Bloom>();
  rig.camera->setBloom(&bloom);
  RelativeCamera::DisableBloom();
  EXPECT_FALSE(bloom.enabled());
  RelativeCamera::EnableBloom();
  EXPECT_TRUE(bloom.enabled());
}

}  // namespace
}  // namespace gloop
