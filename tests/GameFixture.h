#pragma once
// A headless game scene for tests: the real scene builder on the headless backend, a fixed
// frame of 1/60 s, and touches given as world points on the gameplay plane.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/course/BarControl.h"
#include "game/slime/SlimeControl.h"
#include "game/slime/SlimeScaling.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/headless/HeadlessPlatform.h"
#include "scenes/Scenes.h"

namespace gloop::testing {

class GameFixture {
 public:
  /// A returning player's game unless `firstRun`: the tutorial, which holds the slime still on
  /// its first fall, is done.
  explicit GameFixture(uint32_t seed = 7, float frameSeconds = 1.0f / 60.0f, bool firstRun = false)
      : platform(frameSeconds), world(platform, seed) {
    if (!firstRun) platform.store().SetInt("tut", 0);
    RegisterGameScenes(world.scenes());
    EXPECT_TRUE(world.LoadSceneNow(kGameScene));
  }
  GameFixture(const GameFixture&) = delete;
  GameFixture& operator=(const GameFixture&) = delete;

  HeadlessPlatform platform;
  World world;

  /// Runs `n` frames.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame();
  }
  /// Runs frames until `done()` holds or `limit` frames have run; returns whether it held.
  template <class F>
  bool RunUntil(F&& done, int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      world.Frame();
    }
    return done();
  }

  /// The first live component of type T in the scene.
  template <class T>
  T& Get() {
    for (GameObject* o : world.objects())
      if (T* t = o->Get<T>()) return *t;
    ADD_FAILURE() << "no such component in the game scene";
    std::abort();
  }
  SlimeControl& slime() { return Get<SlimeControl>(); }
  SlimeScaling& size() { return Get<SlimeScaling>(); }
  BarControl& bars() { return Get<BarControl>(); }
  GameObject& slimeObject() { return slime().gameObject(); }
  Vec3 slimePosition() { return slimeObject().position(); }
  float fieldHeight() { return bars().gameObject().position().y; }

  /// Finger 0 down (or moved) over a world point of the gameplay plane, as the current camera
  /// shows it.
  void TouchWorld(float x, float y) {
    Vec3 s = world.mainCamera()->WorldToScreen({x, y, 0});
    platform.TouchDown({s.x, s.y});
  }
  void Release() { platform.TouchUp(); }

  /// Drags the slime from where it hangs to `offset` below and beside it over `frames` frames,
  /// holds for a frame, and lets go; the launch happens in the release frame.
  void DragAndRelease(Vec2 offset, int frames = 12) {
    Vec3 start = slimePosition();
    for (int i = 0; i <= frames; ++i) {
      float t = static_cast<float>(i) / static_cast<float>(frames);
      TouchWorld(start.x + offset.x * t, start.y + offset.y * t);
      world.Frame();
    }
    Release();
    world.Frame();
  }
  /// A short tap: down for one frame, then up for one frame.
  void Tap(float x = 0, float y = -2) {
    TouchWorld(x, y);
    world.Frame();
    Release();
    world.Frame();
  }

  /// Sounds recorded so far, by clip name.
  std::vector<std::string> Clips() const {
    std::vector<std::string> out;
    for (const auto& e : platform.EventsOf("sound")) out.push_back(e.clip);
    return out;
  }
};

}  // namespace gloop::testing
