// The view on screens of every portrait shape: as wide as the play field, its bottom edge fixed,
// more or less of the course above; and where the game's screen sits in a window of any shape.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/slime/DeathReset.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/World.h"
#include "platform/headless/HeadlessPlatform.h"

namespace gloop {
namespace {

struct Shape {
  const char* name;
  Vec2 pixels;
  float visibleHeight;  // world units, for a camera of orthographic size 8 (9 units wide)
};
const Shape kShapes[] = {
    {"9:16", {1080, 1920}, 16},
    {"9:21", {1080, 2520}, 21},
    {"9:21 small", {360, 840}, 21},
    {"3:4", {1080, 1440}, 12},
};

struct CameraScene {
  CameraScene() : world(platform) {
    world.BeginBuild();
    auto& o = world.Create("Camera");
    o.localPosition = {0.5f, -2, -10};
    camera = &o.Add<Camera>();
    camera->orthographicSize = 8;
    world.EndBuild();
  }
  HeadlessPlatform platform;
  World world;
  Camera* camera;
};

TEST(CameraView, WidthAndBottomEdgeHoldWhileTheTopFollowsTheScreen) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(s.name);
    CameraScene scene;
    scene.platform.SetScreenSize(s.pixels);
    const Camera& cam = *scene.camera;
    const Camera::View v = cam.VisibleRect();
    EXPECT_FLOAT_EQ(v.left, 0.5f - 4.5f);
    EXPECT_FLOAT_EQ(v.right, 0.5f + 4.5f);
    EXPECT_FLOAT_EQ(v.bottom, -2 - 8);
    EXPECT_NEAR(v.top, -2 - 8 + s.visibleHeight, 1e-4f);
    EXPECT_NEAR(cam.unitsPerPixel(), 9 / s.pixels.x, 1e-7f);

    // The screen's corners are the rectangle's corners, both ways.
    const Vec3 low = cam.ScreenToWorld({0, 0, 10}), high = cam.ScreenToWorld({s.pixels.x, s.pixels.y, 10});
    EXPECT_NEAR(low.x, v.left, 1e-4f);
    EXPECT_NEAR(low.y, v.bottom, 1e-4f);
    EXPECT_NEAR(high.x, v.right, 1e-4f);
    EXPECT_NEAR(high.y, v.top, 1e-4f);
    EXPECT_FLOAT_EQ(low.z, 0);
    const Vec3 back = cam.WorldToScreen({v.right, v.top, 0});
    EXPECT_NEAR(back.x, s.pixels.x, 0.05f);
    EXPECT_NEAR(back.y, s.pixels.y, 0.05f);
  }
}

// The headless screen is 9:16: there a point maps exactly as half height × pixels always did,
// so the game's recorded runs do not move by a bit.
TEST(CameraView, NineBySixteenMapsBitForBitByHalfHeight) {
  CameraScene scene;
  const Camera& cam = *scene.camera;
  const float upp = 8.0f * 2 / 1920;
  for (Vec2 p : {Vec2{0, 0}, Vec2{540, 700}, Vec2{1079.5f, 1919.5f}, Vec2{13.25f, 1611}}) {
    const Vec3 w = cam.ScreenToWorld({p.x, p.y, 10});
    EXPECT_EQ(w.x, 0.5f + (p.x - 540) * upp);
    EXPECT_EQ(w.y, -2.0f + (p.y - 960) * upp);
    const Vec3 s = cam.WorldToScreen({w.x, w.y, 0});
    EXPECT_EQ(s.x, (w.x - 0.5f) / upp + 540);
    EXPECT_EQ(s.y, (w.y - -2.0f) / upp + 960);
  }
}

TEST(CameraView, WindowsBeyondTheShapesItFillsAreBanded) {
  struct Case {
    int w, h;
    Camera::ScreenFit want;
  } cases[] = {
      {1080, 1920, {0, 0, 1080, 1920}},   // 9:16
      {360, 840, {0, 0, 360, 840}},       // exactly 9:21: filled
      {480, 640, {0, 0, 480, 640}},       // exactly 3:4: filled
      {540, 1200, {0, 0, 540, 1200}},     // between the two
      {300, 800, {0, 50, 300, 700}},      // taller than 9:21: bands above and below
      {480, 480, {60, 0, 360, 480}},      // wider than 3:4: bands beside
      {1920, 1080, {555, 0, 810, 1080}},  // landscape
      {0, 0, {0, 0, 0, 0}},               // minimised
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
    const Camera::ScreenFit f = Camera::FitScreen(c.w, c.h);
    EXPECT_EQ(f.x, c.want.x);
    EXPECT_EQ(f.y, c.want.y);
    EXPECT_EQ(f.w, c.want.w);
    EXPECT_EQ(f.h, c.want.h);
  }
}

// The game scene on every shape: the side borders reach over both screen edges, and the fall
// test ends the run only once the whole slime, a grown one too, is below the screen's bottom
// edge, the same edge on all, and not long after.
TEST(CameraView, GameSceneShowsBothWallsAndEndsTheRunOnceTheSlimeHasLeftTheView) {
  float firstBottom = 0;
  for (const Shape& s : kShapes) {
    for (float size : {1.0f, 2.5f}) {
      SCOPED_TRACE(std::string(s.name) + ", size " + std::to_string(size));
      testing::GameFixture game;
      game.platform.SetScreenSize(s.pixels);
      game.size().scale = size;
      game.Frames(120);  // the drawn body swells to the size
      const Camera& cam = *game.world.mainCamera();
      for (const char* name : {"LeftBorder", "RightBorder"}) {
        const GameObject* border = game.world.Find(name);
        ASSERT_NE(border, nullptr) << name;
        const float halfWidth = border->Get<SpriteRenderer>()->size.x * 0.5f;
        const float edge = border->position().x < 0 ? cam.VisibleRect().left : cam.VisibleRect().right;
        EXPECT_LT(std::abs(edge - border->position().x), halfWidth) << name;
      }

      // A full pull straight down and no catch: the slime rises, falls past the rows and off.
      game.DragAndRelease({0, -2});
      auto& death = game.Get<DeathReset>();
      const GameObject& body = *game.world.Find("Slime/Body");
      float lastTop = 0;
      ASSERT_TRUE(game.RunUntil([&] {
        lastTop = game.slimePosition().y + 0.5f * body.localScale.y;
        return death.isDead;
      }));
      const float bottom = cam.VisibleRect().bottom;
      EXPECT_LT(lastTop, bottom) << "the slime's top was still on screen when the run ended";
      EXPECT_GT(lastTop, bottom - 1.0f) << "the run ended long after the slime left";
      if (firstBottom == 0) firstBottom = bottom;
      EXPECT_FLOAT_EQ(bottom, firstBottom);
    }
  }
}

}  // namespace
}  // namespace gloop
