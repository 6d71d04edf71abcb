/*
 * Checks the slime controller by calling its methods directly and comparing with numbers worked
 * out by hand. The static arithmetic helpers run through tables of inputs and answers. The drag
 * tests build a small rig, write the field height, speed, size or stretch limit straight into its
 * objects, then call RestrictPosition or TransferMotion. No frame runs in between, so the slime's
 * stretch, the field's height and the launch distance change only through those writes and calls.
 * The row line at height -4 is the reference point for the drag numbers.
 */
#include "game/slime/SlimeControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "GameFixture.h"
#include "game/course/BarControl.h"
#include "game/course/GenerateBarPositions.h"
#include "game/rewards/BarCounterIncrementer.h"
#include "game/score/ScoreTracker.h"
#include "game/score/TextMaker.h"
#include "game/slime/SlimeScaling.h"
#include "game/slime/TailControl.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/State.h"
#include "platform/World.h"
#include "platform/headless/HeadlessPlatform.h"

namespace gloop {
namespace {

using testing::GameFixture;

// ---------------------------------------------------------------- small arithmetic

TEST(SlimeControlMath, RoundGoesHalfAwayFromZero) {
  struct Case {
    float value;
    int32_t expect;
  };
  // The 0.5 row tells this rule apart from rounding halves to even, which gives 0, and the -0.5
  // row tells it apart from floor(x + 0.5), which also gives 0.
  const Case cases[] = {
      {0.5f, 1},   {-0.5f, -1},   {1.5f, 2},   {-1.5f, -2}, {0.49f, 0}, {-0.49f, 0}, {2.4999f, 2},
      {0.0f, 0},   {-0.0f, 0},    {3.0f, 3},   {-7.5f, -8}, {0.25f, 0}, {-0.75f, -1},
      // Beyond the integers the answer saturates instead of overflowing the conversion.
      {3e9f, std::numeric_limits<int32_t>::max()}, {-3e9f, std::numeric_limits<int32_t>::min()},
      {std::numeric_limits<float>::infinity(), std::numeric_limits<int32_t>::max()},
      {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(SlimeControl::Round(c.value), c.expect) << "Round(" << c.value << ")";
}

TEST(SlimeControlMath, ClampAbsAndMatchSigns) {
  // Each row is a value, a limit and the answer: 0.1 is over the limit and comes back as
  // deltaLimit, while a value equal to the limit is unchanged.
  const float clamps[][3] = {{0.01f, SlimeControl::deltaLimit, 0.01f},
                             {0.1f, SlimeControl::deltaLimit, SlimeControl::deltaLimit},
                             {SlimeControl::deltaLimit, SlimeControl::deltaLimit, SlimeControl::deltaLimit},
                             {-2.0f, 1.0f, -2.0f}};  // an upper limit only
  for (const auto& c : clamps) EXPECT_EQ(SlimeControl::Clamp(c[0], c[1]), c[2]) << c[0] << " limit " << c[1];
  // This is the float nearest to one thirtieth.
  EXPECT_FLOAT_EQ(SlimeControl::deltaLimit, 0.033333335f);

  EXPECT_EQ(SlimeControl::Abs(-2.5f), 2.5f);
  EXPECT_EQ(SlimeControl::Abs(2.5f), 2.5f);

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
  // The slime starts on the row line at x 0 with the field at height 0, size 1 and a stretch limit
  // of 2. Tests that set none of these rely on exactly these values.
  DragRig() : world(platform) {
    world.BeginBuild();
    field = &world.Create("Bars");
    bars = &field->Add<BarControl>();
    auto& slimeObj = world.Create("Slime");
    slimeObj.localPosition = {0, -4, 0};
    auto& body = world.Create("Body", &slimeObj);
    slime = &slimeObj.Add<SlimeControl>();
    size = &slimeObj.Add<SlimeScaling>();
    size->slime = &body;
    size->scale = 1.0f;
    slime->slimeScale = size;
    slime->bars = bars;
    slime->barsT = field;
    slime->maxStretch = 2.0f;
    world.EndBuild();
  }
  // Must stay declared before world: members are initialised in declaration order and the world is
  // constructed from the platform. Destruction runs in reverse, so the world goes first.
  HeadlessPlatform platform;
  World world;
  // Plain pointers to objects and components made in world; the rig deletes none of them, and they
  // are of no use once world is gone.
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
  // The finger at (0.3, 1) keeps its x of 0.3, which shows that the height is capped at the row
  // line before the stretch is measured; measured from height 1, it would count as 5 away and be
  // pulled sideways too. Both wall rows are about 1.02 from the hanging point, inside the soft
  // limit, so only the wall moves them: 2.977 at size 1, 2.577 at size 2.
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
    // A fresh rig for each case keeps one case's attachment, field height or stretch from reaching
    // the next.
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
    // The stretch points from the slime back to its hanging point, so a slime pulled down has a
    // positive y. In the last case the hanging point is at -3 and the slime at -4, which gives 1.
    EXPECT_FLOAT_EQ(rig.slime->stretch.x, hang.x - p.x);
    EXPECT_FLOAT_EQ(rig.slime->stretch.y, hang.y - p.y);
  }
}

TEST(SlimeControlDrag, AFarFingerLeavesTheSlimeShortOfHalfAUnitPastTheLimit) {
  DragRig rig;
  // Unit vectors, so reach is the finger's distance. They point down or sideways and down, and
  // even the widest result, about 2 to the side, stays inside the walls, so only the stretch limit
  // acts.
  for (Vec2 dir : {Vec2(0, -1), Vec2(0.6f, -0.8f), Vec2(-0.8f, -0.6f)}) {
    float last = 0;
    for (float reach : {1.0f, 2.0f, 4.0f, 10.0f, 100.0f, 1000.0f}) {
      Vec3 p = rig.slime->RestrictPosition({dir.x * reach, -4 + dir.y * reach, 0});
      float away = (p - rig.slime->GetAttachPosition()).Length();
      EXPECT_LT(away, 2.5f) << "reach " << reach;
      EXPECT_GE(away, last) << "reach " << reach;  // farther finger, farther slime
      last = away;
    }
    // The pulled length is 2.5 - 1 / (reach - 0.5), which nears 2.5 but does not get there. Reach
    // 1000 gives about 2.499, while reach 100 gives about 2.48995 and would just miss this bound.
    EXPECT_GT(last, 2.49f);
  }
}

TEST(SlimeControlDrag, TargetOnTheHangingPointNeverGivesNaN) {
  // With a stretch limit under half a unit even a finger right on the hanging point is past
  // the soft limit, and the pull has no direction to keep.
  DragRig rig;
  // The soft limit is half a unit less, here -0.1, so even a distance of 0 is over it.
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
  // Where motion is handed over, the slime goes to the row line and the field takes the difference
  // the other way. Climbing to -1 is 3 over the line: the field drops by 3 and the distance grows
  // by 3. Falling to -4.5 is 0.5 under it: the field rises from 2 to 2.5 and the distance loses
  // 0.5. In the last two cases nothing is handed over.
  const Case cases[] = {
      {"climbing past the row line", 0, 5, -1, -4, -3, 3},
      {"falling with the field low", 2, -5, -4.5f, -4, 2.5f, -0.5f},
      {"falling with the field at the top", 4, -5, -4.5f, -4.5f, 4, 0},
      {"below the row and still rising", 0, 1, -4.5f, -4.5f, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The rig is shared by all cases, so each one sets the three values that TransferMotion reads
    // or changes.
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
  // Height 0 is 4 above the row line, so each call lowers the field by 4, to -12 in the end, and
  // brings the distance to 12.
  for (int i = 0; i < 3; ++i) rig.slime->TransferMotion({0, 0, 0});  // three rows up
  rig.slime->speed = {0, -5};
  rig.slime->TransferMotion({0, -8, 0});  // one row back down
  EXPECT_FLOAT_EQ(rig.slime->totalLaunchDistance, 8);
  // The net distance of 8, at 4 units a row, counts as 2 bars, not the 3 reached at the top of the
  // climb.
  EXPECT_EQ(rig.slime->getBarsPassed(), 2);
  EXPECT_FLOAT_EQ(rig.field->position().y, -8);
}

}  // namespace
}  // namespace gloop
