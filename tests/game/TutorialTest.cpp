// The first-run tutorial in the real game scene: its three states, the freeze on the first
// catchable fall and the two seconds before a tap counts.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "frontend/Tutorial.h"
#include "game/rewards/EffectTrigger.h"
#include "game/slime/SlimeControl.h"
#include "platform/GameObject.h"

namespace gloop {
namespace {

using testing::GameFixture;

struct FirstRun : GameFixture {
  FirstRun() : GameFixture(7, 1.0f / 60.0f, true) { Frames(30); }
  Tutorial* tutorial() {
    GameObject* o = world.Find("Tutorial");
    return o ? o->Get<Tutorial>() : nullptr;
  }
  bool Shown(const char* hint) { return world.Find(hint)->activeInHierarchy(); }
};

TEST(Tutorial, DragHintUntilTheLaunchThenFreezeOnTheFirstCatchableFall) {
  FirstRun g;
  ASSERT_NE(g.tutorial(), nullptr);
  EXPECT_EQ(g.tutorial()->state, 0);
  EXPECT_TRUE(g.Shown("Tutorial/DragHint"));
  EXPECT_FALSE(g.Shown("Tutorial/TapHint"));

  g.DragAndRelease({0, -2});
  ASSERT_TRUE(g.slime().launch);
  g.Frames(1);
  EXPECT_EQ(g.tutorial()->state, 1);
  EXPECT_FALSE(g.Shown("Tutorial/DragHint"));

  ASSERT_TRUE(g.RunUntil([&] { return g.tutorial()->state == 2; }));
  EXPECT_LT(g.slime().GetSpeed().y, 0) << "stopped on the way down";
  EXPECT_TRUE(g.slime().canAttach());
  EXPECT_FALSE(g.slime().isInteractive);
  EXPECT_TRUE(g.Shown("Tutorial/TapHint"));
  const Vec3 frozen = g.slimePosition();
  g.Frames(200);  // well past the two seconds, without a touch: it waits
  EXPECT_EQ(g.slimePosition(), frozen);
  EXPECT_EQ(g.tutorial()->state, 2);
  EXPECT_EQ(g.platform.store().GetInt("tut", 1), 1);
}

// A tap within the first two seconds is ignored; a finger held across the two seconds ends the
// tutorial as soon as they have passed, and the same touch catches the row.
TEST(Tutorial, OnlyATouchAfterTwoSecondsEndsItPaysTenGemsAndCatches) {
  FirstRun g;
  g.DragAndRelease({0, -2});
  ASSERT_TRUE(g.RunUntil([&] { return g.tutorial() && g.tutorial()->state == 2; }));
  const double entered = g.world.time().time;
  g.Tap();
  ASSERT_NE(g.tutorial(), nullptr) << "an early tap ended the tutorial";
  EXPECT_FALSE(g.slime().isInteractive);

  g.TouchWorld(0, -2);
  ASSERT_TRUE(g.RunUntil([&] { return g.tutorial() == nullptr; }, 300));
  const double waited = g.world.time().time - entered;
  EXPECT_GE(waited, 2.0);
  EXPECT_LE(waited, 2.0 + 2.5 / 60) << "ended a frame or more after the two seconds";
  const EffectTrigger& fx = g.Get<EffectTrigger>();
  EXPECT_EQ(fx.rewardCalls, 1);
  EXPECT_EQ(fx.lastReward, 10);
  EXPECT_EQ(g.platform.store().GetInt("tut", 1), 0);
  EXPECT_EQ(g.world.Find("Tutorial/TapHint"), nullptr) << "the hints go with it";
  g.Frames(1);
  EXPECT_FALSE(g.slime().launch) << "the held touch caught the row";
  EXPECT_EQ(fx.rewardCalls, 1) << "paid once";
}

// The tap hint says to wait while taps do not count yet, then to tap, its finger with it.
TEST(Tutorial, TheTapHintSaysToWaitUntilTapsCount) {
  FirstRun g;
  g.DragAndRelease({0, -2});
  ASSERT_TRUE(g.RunUntil([&] { return g.tutorial() && g.tutorial()->state == 2; }));
  g.Frames(1);
  EXPECT_TRUE(g.Shown("Tutorial/TapHint/Wait"));
  EXPECT_FALSE(g.Shown("Tutorial/TapHint/Text"));
  EXPECT_FALSE(g.Shown("Tutorial/TapHint/Finger"));
  ASSERT_TRUE(g.RunUntil([&] { return g.tutorial()->canTap; }, 300));
  g.Frames(1);
  EXPECT_FALSE(g.Shown("Tutorial/TapHint/Wait"));
  EXPECT_TRUE(g.Shown("Tutorial/TapHint/Text"));
  EXPECT_TRUE(g.Shown("Tutorial/TapHint/Finger"));
}

TEST(Tutorial, ACatchOnTheWayUpKeepsItWaitingForALaterFall) {
  FirstRun g;
  g.DragAndRelease({0, -2});
  ASSERT_TRUE(g.RunUntil([&] { return g.slime().speed.y > 0 && g.slime().canAttach(); }));
  g.Tap();
  ASSERT_FALSE(g.slime().launch) << "the rising slime caught";
  g.Frames(120);
  EXPECT_EQ(g.tutorial()->state, 1);
  EXPECT_TRUE(g.slime().isInteractive);
}

}  // namespace
}  // namespace gloop
