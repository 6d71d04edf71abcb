/*
 * Checks how a run ends when the launched slime falls out of the field: where the line lies, which
 * feedback fires, and how the next run begins. Most tests build a small scene, place the slime
 * with Fly, step whole frames, then read component fields and the events recorded by the headless
 * platform. A reload replaces the components, so FallScene refreshes its pointers, while the event
 * log carries on across runs. The last test plays the same ending through the full game fixture.
 */
#include <gtest/gtest.h>

#include <functional>

#include "FloatingTexts.h"
#include "GameFixture.h"
#include "game/rewards/DeathMenu.h"
#include "game/rewards/EffectTrigger.h"
#include "game/score/DeathText.h"
#include "game/score/TextMaker.h"
#include "game/slime/DeathReset.h"
#include "game/slime/RelativeCamera.h"
#include "game/slime/SlimeControl.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/headless/HeadlessPlatform.h"
#include "scenes/GameSceneTexts.h"
#include "scenes/GameSounds.h"
#include "services/AudioController.h"

namespace gloop {
namespace {

// What a late step saw in the frame it ran, before the end of the frame could reload the scene.
struct Seen {
  bool interactive = true;
  int deathScreens = 0;
};

// Writes into a Seen that belongs to FallScene and not to the world, so the values outlast the
// scene the probe lives in. It overwrites them in each frame it runs, so a test must stop stepping
// before the next scene's probe does the same.
class Probe : public Component {
 public:
  GLOOP_COMPONENT(Probe)
  SlimeControl* slime = nullptr;
  Seen* seen = nullptr;
  void LateUpdate() override {
    seen->interactive = slime->isInteractive;
    seen->deathScreens = DeathMenu::instance ? DeathMenu::instance->deathScreenCalls : -1;
  }
};

// The fall detector with the slime, camera, sound and the stand-ins it calls. The slime's own
// steps are switched off: each test puts it where it needs it.
struct FallScene {
  // With registerGameScene the scene is built through the registry as scene 2, so a later load of
  // 2 calls Build again. Without it Build runs once, and a test can keep its pointers.
  explicit FallScene(bool registerGameScene = false) : world(platform) {
    RegisterGameSounds(world.scenes().sounds());
    if (registerGameScene) {
      world.scenes().Register(2, "Game", [this](World& w) { Build(w); });
      EXPECT_TRUE(world.LoadSceneNow(2));
    } else {
      world.BeginBuild();
      Build(world);
      world.EndBuild();
    }
    // The text spawner registers when it starts, so one frame has to pass before a test may use
    // TextMaker::instance.
    world.Frame();
  }

  // Runs again on a reload, so it must reassign slime, camera and death: the old pointers refer to
  // the scene that was dropped.
  void Build(World& w) {
    ++builds;
    auto& slimeObj = w.Create("Slime");
    slime = &slimeObj.Add<SlimeControl>();
    slime->SetEnabled(false);
    auto& cam = w.Create("Camera");
    cam.localPosition = {0, 0, -10};
    camera = &cam.Add<RelativeCamera>();
    camera->slime = &slimeObj;
    death = &w.Create("DeathReset").Add<DeathReset>();
    death->slime = slime;
    death->Camera = camera;
    BuildTextMaker(w);
    w.Create("Effects").Add<EffectTrigger>();
    w.Create("DeathMenu").Add<DeathMenu>();
    auto& audioObj = w.Create("Audio");
    auto& audio = audioObj.Add<AudioController>();
    audio.fallDeathSource = &w.Create("fallDeathSource", &audioObj).Add<AudioPlayer>();
    auto& probe = w.Create("Probe").Add<Probe>();
    probe.slime = slime;
    probe.seen = &seen;
  }

  /// Puts the flying (or dead) slime at `at` moving with `velocity`.
  void Fly(Vec3 at, Vec2 velocity = {1, -12}, bool dead = false, float scaleX = 1) {
    slime->launch = true;
    slime->death = dead;
    slime->speed = velocity;
    slime->gameObject().localScale = {scaleX, scaleX, 1};
    slime->gameObject().SetPosition(at);
  }
  int deathTexts() const { return static_cast<int>(testing::LiveTexts<DeathText>(*TextMaker::instance).size()); }
  Vec3 lastDeathTextPosition() const { return testing::LiveTexts<DeathText>(*TextMaker::instance).back()->position(); }

  // Declared before world, which is built on it and must be destroyed first.
  HeadlessPlatform platform;
  World world;
  int builds = 0;
  Seen seen;
  SlimeControl* slime = nullptr;
  RelativeCamera* camera = nullptr;
  DeathReset* death = nullptr;
};

// The line is -8 - scaleX / 2: -8.5 at scale 1, -9.5 at scale 3 and -8.25 at scale 0.5. The close
// cases sit 0.01 to either side of it.
TEST(FallDeath, ThresholdSitsHalfTheSlimesWidthBelowMinusEight) {
  struct Case {
    bool launch;
    float scaleX, y;
    bool ends;
  };
  const Case cases[] = {
      {false, 1, -30, false},  // hanging or dragged: never, however low
      {true, 1, -8.49f, false},    {true, 1, -8.51f, true},    {true, 3, -9.49f, false}, {true, 3, -9.51f, true},
      {true, 0.5f, -8.24f, false}, {true, 0.5f, -8.26f, true}, {true, 1, -20, true},  // parked far below before the
                                                                                      // test saw it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "launch " << c.launch << ", scale " << c.scaleX << ", y " << c.y);
    FallScene s;
    s.Fly({0.3f, c.y, 0}, {0, -10}, false, c.scaleX);
    // Fly has just set launch to true, so the case's own value has to be written after it.
    s.slime->launch = c.launch;
    s.world.Frame();
    EXPECT_EQ(s.death->isDead, c.ends);
    EXPECT_EQ(s.platform.EventsOf("vibrate").size(), c.ends ? 1u : 0u);
  }
}

TEST(FallDeath, PlainFallGivesEveryFeedbackOnceThenHandsOverAfterASecond) {
  FallScene s;
  // This speed has length 5 and so the direction (0.6, -0.8), which times 1.2 gives the kick
  // checked below.
  s.Fly({1.5f, -9, 0}, {3, -4});
  s.world.Frame();

  ASSERT_TRUE(s.death->isDead);
  EXPECT_TRUE(s.slime->death);
  EXPECT_EQ(s.deathTexts(), 1);
  EXPECT_EQ(s.lastDeathTextPosition(), Vec3(0, -6, 0)) << "one above the bottom point (0, -7, 0)";
  EXPECT_TRUE(s.camera->isShake);
  // Kicked by 1.2 along the fall, (0.72, -0.96), then one spring step of the same frame.
  EXPECT_NEAR(s.camera->speed.x, 0.5426086f, 1e-5f);
  EXPECT_NEAR(s.camera->speed.y, -0.7234781f, 1e-5f);
  EXPECT_EQ(EffectTrigger::instance->burstCalls, 1);
  EXPECT_EQ(EffectTrigger::instance->lastBurstPosition, Vec3(1.5f, -9, 0));
  EXPECT_EQ(EffectTrigger::instance->lastBurstSpeed, Vec3(3, -4, 0));
  auto pulses = s.platform.EventsOf("vibrate");
  ASSERT_EQ(pulses.size(), 1u);
  EXPECT_EQ(pulses[0].ms, 40);
  auto sounds = s.platform.EventsOf("sound");
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].clip, "fallDeathSound");
  EXPECT_EQ(sounds[0].player, "fallDeathSource");

  // Still below the line in the following frames: nothing more, and no hand-over before 1 s.
  for (int i = 0; i < 57; ++i) s.world.Frame();
  EXPECT_EQ(s.deathTexts(), 1);
  EXPECT_EQ(s.platform.EventsOf("vibrate").size(), 1u);
  EXPECT_EQ(s.platform.EventsOf("sound").size(), 1u);
  EXPECT_EQ(EffectTrigger::instance->burstCalls, 1);
  EXPECT_TRUE(s.slime->isInteractive);
  EXPECT_EQ(DeathMenu::instance->deathScreenCalls, 0);

  // 57 + 4 makes 61 frames since the death, just past the 60 of one second. No game scene is
  // registered here, so the slime and menu that took part can still be read directly.
  for (int i = 0; i < 4; ++i) s.world.Frame();
  EXPECT_FALSE(s.slime->isInteractive);
  EXPECT_EQ(DeathMenu::instance->deathScreenCalls, 1);
}

TEST(FallDeath, SlimeKilledByAMissGetsNoSecondMessage) {
  FallScene s;
  s.Fly({0, -12, 0}, {0, -15}, /*dead=*/true);
  s.world.Frame();
  // isDead belongs to the detector and death to the slime. A miss has already set the second,
  // which holds back the text but not the burst or the pulse.
  EXPECT_TRUE(s.death->isDead);
  EXPECT_EQ(s.deathTexts(), 0);
  EXPECT_EQ(EffectTrigger::instance->burstCalls, 1);
  EXPECT_EQ(s.platform.EventsOf("vibrate").size(), 1u);
}

TEST(FallDeath, DeathMenuReloadsTheGameSceneForTheNextRun) {
  FallScene s(/*registerGameScene=*/true);
  s.Fly({0, -10, 0});
  s.world.Frame();
  // The wait is about 60 frames, so 70 bounds the loop if no reload comes. Stopping at the rebuild
  // leaves seen as the old scene's probe wrote it.
  for (int i = 0; i < 70 && s.builds == 1; ++i) s.world.Frame();

  // The hand-over happened in the frame that ended with the reload.
  EXPECT_FALSE(s.seen.interactive);
  EXPECT_EQ(s.seen.deathScreens, 1);
  ASSERT_EQ(s.builds, 2);
  auto loads = s.platform.EventsOf("scene");
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[1].scene, 2);

  // A fresh detector watches the next run and ends it in the same way.
  s.world.Frame();
  EXPECT_FALSE(s.death->isDead);
  s.Fly({0, -10, 0});
  s.world.Frame();
  EXPECT_TRUE(s.death->isDead);
  EXPECT_EQ(s.platform.EventsOf("vibrate").size(), 2u);
}

TEST(FallDeathInGame, MissedFlightEndsTheRunAndTheNextOneHangsReady) {
  testing::GameFixture game;
  game.Frames(5);
  game.DragAndRelease({0, -2});
  ASSERT_TRUE(game.slime().launch);
  ASSERT_TRUE(game.RunUntil([&] { return game.Get<DeathReset>().isDead; }, 900));
  EXPECT_EQ(game.platform.EventsOf("vibrate").back().ms, 40);
  EXPECT_EQ(game.Clips().back(), "fallDeathSound");
  EXPECT_TRUE(game.Get<RelativeCamera>().isShake);

  game.platform.ClearEvents();
  // Covers the one-second wait and leaves a few frames for the new run to show that it hangs
  // still.
  game.Frames(70);
  auto loads = game.platform.EventsOf("scene");
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].scene, 2);
  EXPECT_FALSE(game.Get<DeathReset>().isDead);
  EXPECT_FALSE(game.slime().launch);
  EXPECT_TRUE(game.slime().isInteractive);
  EXPECT_FALSE(game.Get<RelativeCamera>().isShake);
  for (const auto& c : game.Clips()) EXPECT_NE(c, "fallDeathSound");
}

}  // namespace
}  // namespace gloop
