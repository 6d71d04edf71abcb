#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "FloatingTexts.h"
#include "GameFixture.h"
#include "Rigs.h"
#include "game/course/BarControl.h"
#include "game/course/CourseRules.h"
#include "game/course/GenerateBarPositions.h"
#include "game/rewards/BarCounterIncrementer.h"
#include "game/rewards/EffectTrigger.h"
#include "game/score/DeathText.h"
#include "game/score/ScoreTracker.h"
#include "game/score/TextMaker.h"
#include "game/slime/SlimeControl.h"
#include "game/slime/SlimeScaling.h"
#include "game/slime/TailControl.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/State.h"
#include "platform/World.h"
#include "platform/headless/HeadlessPlatform.h"
#include "scenes/GameSceneData.h"

namespace gloop {
namespace {

using testing::GameFixture;

// ---------------------------------------------------------------- small arithmetic

// Rounding, magnitudes and the frame clamp are checked with the game's shared arithmetic
// (MathTest.cpp).
TEST(SlimeControlMath, FrameClampAndMatchSigns) {
  EXPECT_FLOAT_EQ(SlimeControl::deltaLimit, 0.033333335f);

  struct Signs {
    float a, b;
    bool match;
  };
  // Zero counts with the negatives.
  const Signs signs[] = {{1, 2, true},  {-1, -2, true}, {1, -2, false}, {-1, 2, false},
                         {0, -1, true}, {0, 1, false},  {0, 0, true},   {3.4f, 0, false}};
  for (const Signs& s : signs) EXPECT_EQ(SlimeControl::matchSigns(s.a, s.b), s.match) << s.a << ", " << s.b;
}

// ---------------------------------------------------------------- the drag target

// A slime and a bar field, woken but never stepped, so the field stays where it is put.
struct DragRig {
  DragRig() : world(platform) {
    world.BeginBuild();
    field = &world.Create("Bars");
    bars = &field->Add<BarControl>();
    const testing::SlimeOnField s = testing::AddSlimeOnField(world, *field, *bars, 2.0f);
    slime = s.control;
    size = s.size;
    size->scale = 1.0f;
    slime->feel = game_scene::slimeFeel;
    world.EndBuild();
  }
  HeadlessPlatform platform;
  World world;
  GameObject* field = nullptr;
  BarControl* bars = nullptr;
  SlimeControl* slime = nullptr;
  SlimeScaling* size = nullptr;
};

TEST(SlimeControlDrag, RestrictPositionHoldsTheStretchLimitAndTheWalls) {
  struct Case {
    const char* what;
    float hangX, fieldY, size, maxStretch;
    Vec3 target;
    Vec3 expect;
  };
  // With maxStretch 2 the soft limit is 1.5: a finger 6 below the row is pulled in to
  // 1.5 + 1 - 1 / (6 - 1.5 + 1).
  const float pulled = 1.5f + 1.0f - 1.0f / 5.5f;
  const Case cases[] = {
      {"within the soft limit", 0, 0, 1, 2, {0.4f, -5, 0}, {0.4f, -5, 0}},
      {"never above the row line", 0, 0, 1, 2, {0.3f, 1, 0}, {0.3f, -4, 0}},
      {"beyond the soft limit", 0, 0, 1, 2, {0, -10, 0}, {0, -4 - pulled, 0}},
      {"the right wall", 2.5f, 0, 1, 2, {3.5f, -4.2f, 0}, {2.977f, -4.2f, 0}},
      {"the left wall narrows with size", -2.0f, 0, 2, 2, {-3.0f, -4.2f, 0}, {-2.577f, -4.2f, 0}},
      // The hanging point rides with the field while it settles: at field height 1 the row
      // the slime hangs from is 1 above the row line.
      {"the hanging row above the line", 0, 1, 1, 2, {0, 0, 0}, {0, -4, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DragRig rig;
    rig.slime->horizontalAttachment = c.hangX;
    rig.field->localPosition.y = c.fieldY;
    rig.size->scale = c.size;
    rig.slime->maxStretch = c.maxStretch;
    Vec3 p = rig.slime->RestrictPosition(c.target);
    EXPECT_NEAR(p.x, c.expect.x, 1e-3f);
    EXPECT_NEAR(p.y, c.expect.y, 1e-4f);
    Vec3 hang = rig.slime->GetAttachPosition();
    EXPECT_FLOAT_EQ(hang.y, -4 + c.fieldY);
    EXPECT_FLOAT_EQ(rig.slime->stretch.x, hang.x - p.x);
    EXPECT_FLOAT_EQ(rig.slime->stretch.y, hang.y - p.y);
  }
}

TEST(SlimeControlDrag, AFarFingerLeavesTheSlimeShortOfHalfAUnitPastTheLimit) {
  DragRig rig;
  for (Vec2 dir : {Vec2(0, -1), Vec2(0.6f, -0.8f), Vec2(-0.8f, -0.6f)}) {
    float last = 0;
    for (float reach : {1.0f, 2.0f, 4.0f, 10.0f, 100.0f, 1000.0f}) {
      Vec3 p = rig.slime->RestrictPosition({dir.x * reach, -4 + dir.y * reach, 0});
      float away = (p - rig.slime->GetAttachPosition()).Length();
      EXPECT_LT(away, 2.5f) << "reach " << reach;
      EXPECT_GE(away, last) << "reach " << reach;  // farther finger, farther slime
      last = away;
    }
    EXPECT_GT(last, 2.49f);
  }
}

TEST(SlimeControlDrag, TargetOnTheHangingPointNeverGivesNaN) {
  // With a stretch limit under half a unit even a finger right on the hanging point is past
  // the soft limit, and the pull has no direction to keep.
  DragRig rig;
  rig.slime->maxStretch = 0.4f;
  Vec3 p = rig.slime->RestrictPosition({0, -4, 0});
  EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));
  EXPECT_EQ(p, Vec3(0, -4, 0));
  EXPECT_EQ(rig.slime->stretch, Vec2(0, 0));
}

TEST(SlimeControlDrag, HeldOnTheRowLineAsTheCourseScrolls) {
  DragRig rig;
  struct Case {
    const char* what;
    float fieldY, speedY, y;
    float expectY, expectField, expectDistance;
  };
  const Case cases[] = {
      {"climbing past the row line", 0, 5, -1, -4, -3, 3},
      {"falling with the field low", 2, -5, -4.5f, -4, 2.5f, -0.5f},
      {"falling with the field at the top", 4, -5, -4.5f, -4.5f, 4, 0},
      {"below the row and still rising", 0, 1, -4.5f, -4.5f, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rig.field->localPosition.y = c.fieldY;
    rig.slime->speed = {0, c.speedY};
    rig.slime->totalLaunchDistance = 0;
    Vec3 p = rig.slime->TransferMotion({0.5f, c.y, 0});
    EXPECT_FLOAT_EQ(p.y, c.expectY);
    EXPECT_FLOAT_EQ(p.x, 0.5f);
    EXPECT_FLOAT_EQ(rig.field->position().y, c.expectField);
    EXPECT_FLOAT_EQ(rig.slime->totalLaunchDistance, c.expectDistance);
  }
}

TEST(SlimeControlDrag, ClimbThreeRowsFallBackOne) {
  DragRig rig;
  rig.slime->speed = {0, 5};
  for (int i = 0; i < 3; ++i) rig.slime->TransferMotion({0, 0, 0});  // three rows up
  rig.slime->speed = {0, -5};
  rig.slime->TransferMotion({0, -8, 0});  // one row back down
  EXPECT_FLOAT_EQ(rig.slime->totalLaunchDistance, 8);
  EXPECT_EQ(rig.slime->getBarsPassed(), 2);
  EXPECT_FLOAT_EQ(rig.field->position().y, -8);
}

// ---------------------------------------------------------------- the slime in the game scene

// The game scene, settled on its start row, with ways to read and to stage the slime's flight.
struct SlimeScene : GameFixture {
  SlimeScene(float frameSeconds = 1.0f / 60.0f) : GameFixture(7, frameSeconds) { Frames(3); }

  TailControl& tail() { return Get<TailControl>(); }
  BarCounterIncrementer& combo() { return Get<BarCounterIncrementer>(); }
  int Count(const std::string& clip) {
    int n = 0;
    for (const std::string& c : Clips()) n += c == clip;
    return n;
  }
  // The slime's height above the nearest bar row.
  float RowOffset() {
    float r = fieldHeight() + slimePosition().y - course::kRowLine;
    return r - course::kRowSpacing * static_cast<float>(SlimeControl::Round(r * course::kRowsPerUnit));
  }
  // Puts the slime in mid-flight at (x, y) with the field at `fieldY`, the tail already off.
  void Stage(float x, float y, float fieldY, float size = 1, Vec2 speed = {0, 0}) {
    SlimeControl& s = slime();
    s.launch = true;
    s.drag = false;
    s.speed = speed;
    tail().TurnOff();
    this->size().scale = size;
    Get<BarControl>().ForceCentre();
    bars().gameObject().SetPosition({0, fieldY, 0});
    slimeObject().SetPosition({x, y, 0});
  }
  // The row level with a slime at the row line when the field is at height `fieldY`.
  GenerateBarPositions& RowAt(float fieldY) {
    return bars().Row(SlimeControl::Round(fieldY * course::kRowsPerUnit) + course::kRowOnLine);
  }
  // Pulls straight down by `depth` from the hanging point and lets go.
  void Launch(float depth = 6) {
    DragAndRelease({0, -depth});
    ASSERT_TRUE(slime().launch);
  }
};

TEST(SlimeSceneStart, HangsOnTheStartRowWithTheTailOn) {
  SlimeScene g;
  SlimeControl& s = g.slime();
  EXPECT_EQ(SlimeControl::instance, &s);
  EXPECT_EQ(g.slimePosition(), Vec3(0, -4, 0));
  EXPECT_FALSE(s.drag || s.launch || s.death || s.pause || s.tap);
  EXPECT_TRUE(s.isInteractive);
  EXPECT_TRUE(g.tail().isOn);
  EXPECT_EQ(s.scoreT->TotalScore, 0);
  EXPECT_EQ(s.mainCam, g.world.mainCamera());
}

TEST(SlimeSceneDrag, TheSlimeFollowsTheFingerDownAndAFullPullLaunches) {
  SlimeScene g;
  SlimeControl& s = g.slime();
  // The frame the finger lands the slime stays put, wherever the finger is.
  g.TouchWorld(0.3f, -4.5f);
  g.Frames(1);
  EXPECT_TRUE(s.drag);
  EXPECT_EQ(g.slimePosition(), Vec3(0, -4, 0));
  // Then it keeps its offset from the finger.
  g.TouchWorld(0.3f, -5.5f);
  g.Frames(1);
  EXPECT_NEAR(g.slimePosition().x, 0, 1e-3f);
  EXPECT_NEAR(g.slimePosition().y, -5, 1e-3f);
  EXPECT_NEAR(s.stretch.y, 1, 1e-3f);
  // Far below, the pull is cut to the stretch limit before the throw: LaunchSpeed x maxStretch.
  g.TouchWorld(0.3f, -12);
  g.Frames(1);
  EXPECT_GT(s.stretch.Length(), s.maxStretch);
  g.combo().gemsInJump = 3;  // left over from an earlier flight
  g.Release();
  g.Frames(1);
  EXPECT_TRUE(s.launch);
  EXPECT_FALSE(s.drag);
  EXPECT_NEAR(s.speed.x, 0, 1e-3f);
  EXPECT_NEAR(s.speed.y, s.LaunchSpeed * s.maxStretch, 1e-3f);
  EXPECT_EQ(g.combo().gemsInJump, 0) << "the launch starts the flight's combo afresh";
  EXPECT_GT(g.size().squishValue, 0);  // thrown tall
}

TEST(SlimeSceneDrag, ThrowGrowsWithTheCubeOfThePull) {
  // Half the full stretch gives an eighth of the full speed, and a sideways pull throws the
  // other way. The scene lets only throws that reach a row go; the law holds below that too.
  SlimeScene g;
  g.slime().minVerticalLaunch = 0.5f;
  g.DragAndRelease({-0.6f, -0.8f});
  SlimeControl& s = g.slime();
  ASSERT_TRUE(s.launch);
  float full = s.LaunchSpeed * s.maxStretch;
  EXPECT_NEAR(s.GetSpeed().Length(), full / 8, 1e-3f);
  EXPECT_NEAR(s.speed.x / s.speed.y, 0.75f, 1e-3f);
  EXPECT_GT(s.speed.x, 0);
}

TEST(SlimeSceneDrag, ASlightPullSwingsBackToTheHangingPoint) {
  SlimeScene g;
  g.DragAndRelease({0, -0.45f});
  SlimeControl& s = g.slime();
  EXPECT_FALSE(s.launch);
  EXPECT_FALSE(s.drag);
  EXPECT_LT(g.slimePosition().y, -4.3f);  // left where the finger let go
  g.Frames(240);
  EXPECT_NEAR(g.slimePosition().x, 0, 1e-3f);
  EXPECT_NEAR(g.slimePosition().y, -4, 1e-3f);
  EXPECT_FALSE(s.launch);
}

TEST(SlimeSceneDrag, EveryThrowReachesTheNextRowAndAFullOneTwoOrThree) {
  // No pull throws the slime to a height it can never catch from: one too weak to reach the
  // next row springs back to hang, any other climbs at least a row spacing above the row line.
  // The finger's travel, world units: past the soft limit the slime lags behind it.
  for (float travel : {0.6f, 1.2f, 1.6f, 1.8f, 1.9f, 2.0f, 2.5f, 4.0f}) {
    SCOPED_TRACE("the finger pulled " + std::to_string(travel));
    SlimeScene g;
    SlimeControl& s = g.slime();
    g.DragAndRelease({0, -travel});
    if (!s.launch) {
      EXPECT_LT(s.stretch.y, s.minVerticalLaunch);
      g.Frames(240);
      EXPECT_NEAR(g.slimePosition().y, -4, 1e-3f) << "it springs back to hang";
      continue;
    }
    float climb = 0;
    g.RunUntil([&] {
      climb = std::max(climb, s.totalLaunchDistance);
      return s.speed.y < 0;
    });
    EXPECT_GE(climb, course::kRowSpacing);
    if (travel >= 4) {
      EXPECT_GE(climb, 2 * course::kRowSpacing) << "a full throw climbs two rows";
      EXPECT_LE(climb, 3 * course::kRowSpacing) << "and not past three";
    }
  }
}

TEST(SlimeSceneDrag, AFingerAboveTheRowKeepsTheSlimeOnIt) {
  SlimeScene g;
  g.TouchWorld(0, -4);
  g.Frames(1);
  for (float y : {-3.0f, -1.5f, 0.5f}) {
    g.TouchWorld(0.5f, y);
    g.Frames(1);
    EXPECT_FLOAT_EQ(g.slimePosition().y, -4) << "finger at " << y;
    EXPECT_NEAR(g.slimePosition().x, 0.5f, 1e-3f);
  }
  g.Release();
  g.Frames(1);
  EXPECT_FALSE(g.slime().launch);
}

TEST(SlimeSceneDrag, TheTopBandBelongsToTheButtons) {
  {
    SCOPED_TRACE("a touch that begins in the top band");
    SlimeScene g;
    g.TouchWorld(0, 3);
    g.Frames(10);
    EXPECT_FALSE(g.slime().drag);
    EXPECT_EQ(g.slimePosition(), Vec3(0, -4, 0));
  }
  {
    SCOPED_TRACE("a pulled finger slid up into the top band lets go");
    SlimeScene g;
    g.TouchWorld(0, -4);
    g.Frames(1);
    g.TouchWorld(0, -6);
    g.Frames(1);
    g.TouchWorld(0, 2.5f);
    g.Frames(1);
    EXPECT_TRUE(g.slime().launch);
    EXPECT_FALSE(g.slime().drag);
  }
}

TEST(SlimeSceneFlight, NoCatchBeforeTheSlimeClearsItsRow) {
  // A feeble throw never rises past the row line: taps do nothing, the course climbs back up
  // under the falling slime until the field is at 4, then the slime drops away and dies. The
  // scene's own threshold springs such a pull back: set down, it throws.
  SlimeScene g;
  g.slime().minVerticalLaunch = 0.5f;
  g.DragAndRelease({0, -0.7f});
  SlimeControl& s = g.slime();
  ASSERT_TRUE(s.launch);
  g.Tap(0, -4);
  EXPECT_TRUE(s.launch);
  EXPECT_FALSE(s.death || s.pause);
  EXPECT_TRUE(g.platform.EventsOf("vibrate").empty());
  float top = g.fieldHeight();
  bool tailStayedOn = true;
  ASSERT_TRUE(g.RunUntil([&] {
    top = std::max(top, g.fieldHeight());
    if (!s.death) tailStayedOn = tailStayedOn && g.tail().isOn;
    if (!s.death && s.speed.y < 0 && g.fieldHeight() < 4) {
      EXPECT_FLOAT_EQ(g.slimePosition().y, -4);
    }
    return s.death;
  }));
  EXPECT_TRUE(tailStayedOn);
  EXPECT_NEAR(top, 4, 0.2f);
  EXPECT_GE(top, 4);
  EXPECT_LE(s.totalLaunchDistance, -4);  // the course gave back a whole row and more
}

TEST(SlimeSceneFlight, ATapLevelWithARowCatches) {
  SlimeScene g;
  g.Launch();
  SlimeControl& s = g.slime();
  // A tap while the tail is still on is ignored; once it is off the slime climbs on the row line.
  ASSERT_TRUE(g.RunUntil([&] { return !g.tail().isOn; }, 200));
  EXPECT_FLOAT_EQ(g.slimePosition().y, -4);
  ASSERT_TRUE(g.RunUntil([&] { return s.canAttach() && s.totalLaunchDistance > 2; }, 400));
  int rows = s.getBarsPassed();
  float x = g.slimePosition().x;
  EffectTrigger& fx = g.Get<EffectTrigger>();
  const int rewards = fx.rewardCalls;
  g.combo().multiplier = 2;  // as if the flight had earned a combo
  g.TouchWorld(0, -2);
  g.Frames(1);
  EXPECT_FALSE(s.launch);
  EXPECT_FALSE(s.death || s.pause);
  EXPECT_TRUE(s.tap);
  EXPECT_TRUE(g.tail().isOn);
  EXPECT_EQ(s.totalLaunchDistance, 0);
  EXPECT_FLOAT_EQ(s.horizontalAttachment, x);
  EXPECT_EQ(g.Count("attachSound"), 1);
  EXPECT_EQ(s.scoreT->TotalScore, rows);
  EXPECT_EQ(fx.rewardCalls, rewards + 1) << "the catch pays the combo";
  EXPECT_EQ(fx.lastReward, 2);
  EXPECT_EQ(g.combo().multiplier, 0);
  EXPECT_TRUE(g.platform.EventsOf("vibrate").empty());
  // The field then settles the caught row onto the row line, with the slime hanging from it.
  g.Release();
  g.Frames(120);
  EXPECT_FALSE(s.tap);
  EXPECT_NEAR(g.slimePosition().y, -4, 0.01f);
  EXPECT_NEAR(SlimeControl::Abs(g.RowOffset()), 0, 0.01f);
}

TEST(SlimeSceneFlight, TheCatchingFingerMustLiftBeforeTheNextPull) {
  SlimeScene g;
  SlimeControl& s = g.slime();
  g.Stage(0, -4, 0, 1, {2, 5});
  g.TouchWorld(0, -5);
  g.Frames(1);
  ASSERT_FALSE(s.launch);
  ASSERT_TRUE(s.tap);
  // Held: the slime swings on its spring and no drag starts.
  Vec3 before = g.slimePosition();
  g.Frames(30);
  EXPECT_FALSE(s.drag);
  EXPECT_TRUE(s.tap);
  EXPECT_NE(g.slimePosition(), before);
  // The frame the finger lifts the slime does not move; the next touch pulls again.
  g.Release();
  g.Frames(1);
  Vec3 lifted = g.slimePosition();
  EXPECT_FALSE(s.tap);
  g.Frames(1);
  EXPECT_NE(g.slimePosition(), lifted);
  g.TouchWorld(0, -5);
  g.Frames(1);
  EXPECT_TRUE(s.drag);
}

TEST(SlimeSceneFlight, CatchOrMissByRowAndBar) {
  struct Case {
    const char* what;
    float gap;  // of the row level with the slime: 0 solid
    float x;    // relative to the left bar's inner end for gap rows, absolute for solid ones
    float y, fieldY, size;
    bool catches;
    float hangX;  // relative like x
  };
  // At size 1.7 the catch tolerance is 0.5 x 1.7 + 0.15 = 1 exactly.
  const Case cases[] = {
      {"solid row, row level", 0, 0.3f, -4, 0, 1, true, 0.3f},
      {"solid row, anywhere across", 0, -2.8f, -4, 0, 1, true, -2.8f},
      {"solid row, at the tolerance", 0, 0.3f, -4, 1, 1.7f, true, 0.3f},
      {"solid row, just past the tolerance", 0, 0.3f, -4, 1.02f, 1.7f, false, 0},
      {"solid row, dropped more than its size below the line", 0, 0.3f, -5.1f, 1.1f, 1, false, 0},
      {"gap row, on the left bar", 3, -0.3f, -4, 0, 1, true, -0.3f},
      {"gap row, just past the bar's end", 3, 0.3f, -4, 0, 1, true, 0},
      {"gap row, over the opening", 3, 1.5f, -4, 0, 1, false, 0},
      {"gap row, just past the right bar's end", 3, 3 - 0.3f, -4, 0, 1, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SlimeScene g;
    SlimeControl& s = g.slime();
    g.Stage(0, c.y, c.fieldY, c.size, {0.5f, 3});
    GenerateBarPositions& row = g.RowAt(c.fieldY);
    row.SetPosition(c.gap, 0.2f, false, false, 0);
    float base = c.gap == 0 ? 0 : row.GetleftPos() + GenerateBarPositions::GetLength() / 2;
    g.slimeObject().SetPosition({base + c.x, c.y, 0});
    g.TouchWorld(0, -5);
    g.Frames(1);
    EXPECT_TRUE(s.tap);
    EXPECT_FALSE(g.tail().isOn && !c.catches);
    if (c.catches) {
      EXPECT_FALSE(s.launch);
      EXPECT_FALSE(s.pause);
      EXPECT_NEAR(s.horizontalAttachment, base + c.hangX, 1e-4f);
      EXPECT_EQ(g.Count("attachSound"), 1);
      // The flight's speed becomes a small swing of the spring.
      EXPECT_LT(s.GetSpeed().Length(), 0.2f);
    } else {
      EXPECT_TRUE(s.launch);
      EXPECT_TRUE(s.pause);
      EXPECT_EQ(g.Count("attachSound"), 0);
      ASSERT_EQ(g.platform.EventsOf("vibrate").size(), 1u);
      EXPECT_EQ(g.platform.EventsOf("vibrate")[0].ms, 30);
    }
  }
}

TEST(SlimeSceneFlight, AMissFreezesTheSlimeThenKillsIt) {
  SlimeScene g;
  SlimeControl& s = g.slime();
  g.Stage(0.4f, -4, 2, 1, {1, 4});  // midway between two rows
  TextMaker& texts = g.Get<TextMaker>();
  EffectTrigger& fx = g.Get<EffectTrigger>();
  const int rewards = fx.rewardCalls;
  g.combo().multiplier = 2;  // as if the flight had earned a combo
  g.TouchWorld(0, -5);
  g.Frames(1);
  EXPECT_TRUE(s.pause);
  EXPECT_TRUE(s.launch);
  EXPECT_FALSE(s.death);
  EXPECT_FALSE(s.coll->enabled());
  EXPECT_LT(g.size().squishValue, 0);  // squashed flat
  EXPECT_EQ(g.Count("deathShakeSound"), 1);
  EXPECT_EQ(g.combo().multiplier, 0) << "a miss drops the combo";
  EXPECT_EQ(fx.rewardCalls, rewards) << "and pays nothing";
  Vec3 frozen = g.slimePosition();
  Vec2 kept = s.speed;
  // Motionless in the air for 0.4 s, even with the finger lifted and put down again.
  g.Release();
  g.Frames(10);
  g.TouchWorld(0, -5);
  g.Frames(10);
  EXPECT_EQ(g.slimePosition(), frozen);
  EXPECT_EQ(s.speed, kept);
  EXPECT_TRUE(testing::LiveTexts<DeathText>(texts).empty());
  ASSERT_TRUE(g.RunUntil([&] { return s.death; }, 10));
  EXPECT_FALSE(s.pause);
  EXPECT_TRUE(s.launch);
  EXPECT_TRUE(s.tap);
  EXPECT_FALSE(g.tail().isOn);
  auto deathTexts = testing::LiveTexts<DeathText>(texts);
  ASSERT_EQ(deathTexts.size(), 1u);
  // At 0.4 the slime is in the middle: the line is centred, one above where it froze.
  EXPECT_EQ(deathTexts[0]->position(), frozen + Vec3(0, 1, 0));
  EXPECT_EQ(g.platform.EventsOf("vibrate").size(), 1u);
  // The dead slime falls on from where it froze and catches nothing.
  g.Frames(5);
  EXPECT_LT(g.slimePosition().y, frozen.y + 0.5f);
  EXPECT_FALSE(s.coll->enabled());
  EXPECT_EQ(g.Count("deathShakeSound"), 1);
  EXPECT_EQ(g.Count("attachSound"), 0);
}

TEST(SlimeSceneFlight, ShrinkingBelowHalfFreezesAndKills) {
  SlimeScene g;
  SlimeControl& s = g.slime();
  g.Stage(0, -4, 0.3f, 0.49f, {0, 6});
  g.Frames(1);
  EXPECT_TRUE(s.pause);
  EXPECT_EQ(g.Count("deathShakeSound"), 1);
  EXPECT_TRUE(g.platform.EventsOf("vibrate").empty());  // only a miss buzzes
  ASSERT_TRUE(g.RunUntil([&] { return s.death; }, 30));
  EXPECT_EQ(g.Count("deathShakeSound"), 1);  // the freeze comes once a run
}

TEST(SlimeSceneFlight, WallsBounceOnlyASlimeHeadingOut) {
  struct Case {
    float x, vx;
    bool bounces;
  };
  // At size 1 the wall is at 3.377 - 0.4 = 2.977.
  const Case cases[] = {{2.99f, 3, true}, {-2.99f, -3, true}, {3.2f, -3, false}, {-3.2f, 3, false}, {2.9f, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("x " + std::to_string(c.x) + " vx " + std::to_string(c.vx));
    SlimeScene g;
    SlimeControl& s = g.slime();
    g.Stage(c.x, -4.5f, 0, 1, {c.vx, -1});
    g.size().squishValue = 0;
    g.Frames(1);
    EXPECT_EQ(g.Count("wallBounceSound"), c.bounces ? 1 : 0);
    if (c.bounces) {
      EXPECT_FLOAT_EQ(SlimeControl::Abs(g.slimePosition().x), 2.977f);
      EXPECT_FLOAT_EQ(s.speed.x, -c.vx * s.wallDampFactor);
      EXPECT_GT(g.size().squishValue, 0);
    } else {
      EXPECT_FLOAT_EQ(s.speed.x, c.vx);
    }
  }
}

TEST(SlimeSceneFlight, RisingRunsOnTheFlyScaleAndLongFramesAreClamped) {
  struct Case {
    float frame, vy;
    float step;  // the time step the flight should have used
  };
  const float fly = SlimeScene().slime().flyScale;
  const Case cases[] = {{1.0f / 60, 4, fly / 60},
                        {1.0f / 60, -1, 1.0f / 60},
                        {0.1f, 4, fly * SlimeControl::deltaLimit},
                        {0.5f, -1, SlimeControl::deltaLimit}};
  for (const Case& c : cases) {
    SCOPED_TRACE("frame " + std::to_string(c.frame) + " vy " + std::to_string(c.vy));
    SlimeScene g(c.frame);
    SlimeControl& s = g.slime();
    g.Stage(0, -4.5f, 0, 1, {1, c.vy});
    g.Frames(1);
    EXPECT_NEAR(g.size().scale, 1 - c.step * s.lossRate / 3, 1e-6f);
    EXPECT_NEAR(s.speed.y, c.vy + c.step * s.gravity * 62.5f, 1e-5f);
    EXPECT_NEAR(g.slimePosition().x, c.step * 1, 1e-5f);
  }
}

TEST(SlimeSceneFlight, TheDeadSlimeIsPutAwayFarBelow) {
  SlimeScene g;
  SlimeControl& s = g.slime();
  g.Stage(1, -9.95f, 0, 1, {0, -6});
  s.death = true;
  g.Frames(1);
  EXPECT_EQ(g.slimePosition(), Vec3(0, -20, 0));
  EXPECT_FALSE(s.isInteractive);
  g.Frames(5);
  EXPECT_EQ(g.slimePosition(), Vec3(0, -20, 0));
}

TEST(SlimeSceneControls, FrozenSlimeAndThePauseMenu) {
  {
    SCOPED_TRACE("frozen in mid-flight");
    SlimeScene g;
    g.Stage(0.5f, -4.5f, 0, 1, {2, 3});
    g.slime().setInteractive(false);
    Vec3 p = g.slimePosition();
    g.Frames(20);
    EXPECT_EQ(g.slimePosition(), p);
    g.slime().Resume(true);
    g.Frames(1);
    EXPECT_NE(g.slimePosition(), p);
    EXPECT_TRUE(g.slime().launch);  // a flight goes on after the menu
  }
  {
    SCOPED_TRACE("a drag cancelled by the menu");
    SlimeScene g;
    SlimeControl& s = g.slime();
    g.TouchWorld(0, -4);
    g.Frames(1);
    g.TouchWorld(0, -6);
    g.Frames(1);
    bool was = s.isInteractive;
    s.setInteractive(false);
    g.Frames(5);
    s.Resume(was);
    EXPECT_FALSE(s.drag);
    EXPECT_EQ(s.stretch.y, 0);
    // The finger is still down: a fresh drag starts from where the slime is, and letting go
    // straight away does not throw the pull the menu cancelled.
    Vec3 p = g.slimePosition();
    g.TouchWorld(0, -6);
    g.Frames(1);
    EXPECT_TRUE(s.drag);
    EXPECT_EQ(g.slimePosition(), p);
    g.Release();
    g.Frames(1);
    EXPECT_FALSE(s.launch);
    EXPECT_FALSE(s.drag);
  }
  {
    SCOPED_TRACE("resumed as frozen");
    SlimeScene g;
    g.slime().Resume(false);
    EXPECT_FALSE(g.slime().isInteractive);
  }
}

TEST(SlimeSceneControls, PelletAndRingSpeedsActOnlyInTheAir) {
  struct Case {
    const char* what;
    bool launch, death;
    float afterAdd, afterSet;
    bool inAir;
  };
  const Case cases[] = {
      {"hanging", false, false, 1, 1, false},
      {"flying", true, false, 8, 70, true},
      {"dead", true, true, 8, 70, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SlimeScene g;
    SlimeControl& s = g.slime();
    s.launch = c.launch;
    s.death = c.death;
    s.speed = {0.5f, 1};
    SlimeControl::AddSpeed(7);
    EXPECT_FLOAT_EQ(s.speed.y, c.afterAdd);
    SlimeControl::SetSpeed(70);
    EXPECT_FLOAT_EQ(s.speed.y, c.afterSet);
    EXPECT_FLOAT_EQ(s.speed.x, 0.5f);
    EXPECT_EQ(SlimeControl::isLaunch(), c.inAir);
    EXPECT_EQ(s.InAir(), c.inAir);
  }
  // Without a live slime the entry points do nothing.
  EXPECT_EQ(SlimeControl::instance, nullptr);
  SlimeControl::AddSpeed(7);
  EXPECT_FALSE(SlimeControl::isLaunch());
}

TEST(SlimeSceneControls, DumpCarriesThePhaseAndTheFlight) {
  SlimeScene g;
  g.Stage(0, -4, 0, 1, {0, 3.5f});
  g.slime().totalLaunchDistance = 6.5f;
  StateWriter w;
  g.slime().DumpState(w);
  for (const char* key : {"\"pause\"", "\"tap\"", "\"drag\"", "\"launch\":true", "\"death\"", "\"isInteractive\"",
                          "\"speed\"", "\"stretch\"", "\"totalLaunchDistance\":6.5"})
    EXPECT_NE(w.str().find(key), std::string::npos) << key << " in " << w.str();
}

}  // namespace
}  // namespace gloop
