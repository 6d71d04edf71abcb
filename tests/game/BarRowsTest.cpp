#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "game/course/BarControl.h"
#include "game/course/CourseRules.h"
#include "game/course/GenerateBarPositions.h"
#include "game/course/RingTrigger.h"
#include "platform/Animation.h"
#include "platform/GameObject.h"
#include "platform/Particles.h"
#include "platform/Physics.h"
#include "platform/World.h"
#include "platform/headless/HeadlessPlatform.h"
#include "scenes/GameScene.h"
#include "services/Vibration.h"

namespace gloop {
namespace {

using course::kBarLength;
using testing::GameFixture;

// A few bar rows as the scene lays them out: two bars of the course's length and an inactive ring with its
// trigger volume under each row object, rows 4 apart under one field object.
struct Rows {
  explicit Rows(int count, uint32_t seed = 11) : world(platform, seed) {
    world.BeginBuild();
    field = &world.Create("Bars");
    for (int i = 0; i < count; ++i) {
      auto& gen = BuildRow(world, *field, "Row" + std::to_string(i), RowHeight(i));
      rows.push_back(&gen);
    }
    world.EndBuild();
    world.Frame();
  }

  HeadlessPlatform platform{1.0f / 60.0f};
  World world;
  GameObject* field = nullptr;
  std::vector<GenerateBarPositions*> rows;
};

float LeftX(const GenerateBarPositions& r) { return r.bar1->position().x; }
float RightX(const GenerateBarPositions& r) { return r.bar2->position().x; }

TEST(BarRows, SceneStartsWithSolidRowsAndTheNextRowOpen) {
  Rows f(3);
  for (auto* r : f.rows) {
    EXPECT_EQ(r->gap, 0.0f);
    EXPECT_EQ(r->offset, 0.0f);
    EXPECT_EQ(LeftX(*r), 0.0f);
    EXPECT_EQ(RightX(*r), 0.0f);
    EXPECT_FALSE(r->ringSet);
    EXPECT_FALSE(r->ringUsable);
    EXPECT_EQ(r->ringPos, 0.0f);
    EXPECT_FALSE(r->ring->activeSelf());
  }
  EXPECT_TRUE(GenerateBarPositions::letGap);
  EXPECT_EQ(GenerateBarPositions::GetLength(), kBarLength);
}

// One row generated over and over walks the whole alternation; every layout must be one of
// the three kinds, and the kinds must come at their odds.
TEST(BarRows, GeneratedLayoutsFollowTheAlternationAndTheirRanges) {
  Rows f(1, 2024);
  GenerateBarPositions& row = *f.rows[0];
  int solids = 0, openingAfterSolid = 0, openings = 0, empties = 0, rings = 0;
  for (int n = 0; n < 20000; ++n) {
    const bool openingDue = GenerateBarPositions::letGap;
    const float oldRingPos = row.ringPos;
    row.GeneratePosition();
    if (!openingDue) {
      ++solids;
      ASSERT_EQ(row.gap, 0.0f);
      ASSERT_EQ(row.offset, 0.0f);
      ASSERT_FALSE(row.ringSet);
      ASSERT_FALSE(row.ring->activeSelf());
      ASSERT_EQ(LeftX(row), 0.0f);
      ASSERT_EQ(RightX(row), 0.0f);
      if (GenerateBarPositions::letGap) ++openingAfterSolid;
      continue;
    }
    ++openings;
    ASSERT_NE(row.gap, 0.0f) << "a row due an opening came out solid";
    ASSERT_FALSE(GenerateBarPositions::letGap) << "an opening must be followed by a solid row";
    if (row.gap == 10.0f) {
      ++empties;
      ASSERT_EQ(row.offset, 0.0f);
      ASSERT_EQ(LeftX(row), -10.0f);
      ASSERT_EQ(RightX(row), 10.0f);
      ASSERT_EQ(row.ring->activeSelf(), row.ringSet);
      ASSERT_EQ(row.ringUsable, row.ringSet);
      if (row.ringSet) {
        ++rings;
        ASSERT_GE(row.ringPos, -1.25f);
        ASSERT_LE(row.ringPos, 1.25f);
        ASSERT_EQ(row.gameObject().position().x, row.ringPos) << "the row carries its ring sideways";
      } else {
        ASSERT_EQ(row.ringPos, oldRingPos) << "an empty row without a ring keeps the old ring place";
      }
      continue;
    }
    ASSERT_GE(row.gap, 1.5f);
    ASSERT_LE(row.gap, 4.0f);
    ASSERT_GE(row.offset, 1.0f);
    ASSERT_LE(row.offset, 5.8f - row.gap);
    ASSERT_FALSE(row.ringSet);
    ASSERT_FALSE(row.ring->activeSelf());
    ASSERT_NEAR(LeftX(row), row.offset - kBarLength, 1e-5f);
    ASSERT_NEAR(RightX(row), row.gap + row.offset, 1e-5f);
    // With bars 6.96 long the opening is exactly `gap` wide and stays inside the slime's reach.
    const float openFrom = LeftX(row) + kBarLength / 2, openTo = RightX(row) - kBarLength / 2;
    ASSERT_NEAR(openTo - openFrom, row.gap, 1e-5f);
    ASSERT_GE(openFrom, -2.48f - 1e-5f);
    ASSERT_LE(openTo, 2.32f + 1e-5f);
  }
  EXPECT_NEAR(static_cast<double>(openingAfterSolid) / solids, 0.7, 0.02);
  EXPECT_NEAR(static_cast<double>(empties) / openings, 0.2, 0.02);
  EXPECT_NEAR(static_cast<double>(rings) / empties, 0.15, 0.03);
}

TEST(BarRows, SetPositionPlacesTheBarsByKind) {
  struct Case {
    float gap, offset, left, right;
  };
  const Case cases[] = {
      {0, 3, 0, 0},                        // solid centres both bars whatever the offset
      {10, 2.5f, -10, 12.5f},              // gap exactly 10 parks the left bar whatever the offset
      {2, 1.5f, 1.5f - kBarLength, 3.5f},  // a gap row
      {4, 1.8f, 1.8f - kBarLength, 5.8f},  // the widest opening at its furthest shift
  };
  Rows f(1);
  GenerateBarPositions& row = *f.rows[0];
  // The bars keep their height and come back onto the gameplay plane.
  row.bar1->localPosition = {0.3f, 0.25f, 2};
  row.bar2->localPosition = {-0.3f, -0.25f, 2};
  const float y1 = row.bar1->position().y, y2 = row.bar2->position().y;
  for (const Case& c : cases) {
    row.SetPosition(c.gap, c.offset, false, false, 0);
    EXPECT_EQ(LeftX(row), c.left) << "gap " << c.gap;
    EXPECT_EQ(RightX(row), c.right) << "gap " << c.gap;
    EXPECT_EQ(row.GetleftPos(), c.gap == 0 ? c.offset - kBarLength : c.left);
    EXPECT_EQ(row.bar1->position().y, y1);
    EXPECT_EQ(row.bar2->position().y, y2);
    EXPECT_EQ(row.bar1->position().z, 0.0f);
    EXPECT_EQ(row.bar2->position().z, 0.0f);
    EXPECT_EQ(row.HasGap(), c.gap != 0);
  }
}

TEST(BarRows, ShowingARingTwiceTogglesItOnceButPlacesTheRowEachTime) {
  Rows f(1);
  GenerateBarPositions& row = *f.rows[0];
  RingTrigger& trigger = *row.ring->Get<RingTrigger>();
  const float rowY = row.gameObject().position().y;

  row.ringPos = 0.5f;
  row.setEnabledRing(true);
  EXPECT_TRUE(row.ring->activeSelf());
  EXPECT_EQ(row.gameObject().position().x, 0.5f);
  trigger.isUsed = true;  // an enable would clear this

  row.ringPos = -1.0f;
  row.setEnabledRing(true);
  EXPECT_TRUE(trigger.isUsed) << "a ring already shown was enabled again";
  EXPECT_EQ(row.gameObject().position().x, -1.0f);
  EXPECT_EQ(row.gameObject().position().y, rowY);

  row.setEnabledRing(false);
  EXPECT_FALSE(row.ring->activeSelf());
  EXPECT_EQ(row.gameObject().position().x, -1.0f) << "hiding the ring leaves the row where it is";
}

// ---------------------------------------------------------------- the ring boost, in the game

struct RingScene : GameFixture {
  RingScene() {
    Vibration::setEnable(true);
    row = bars().bars[2];  // one row above the start row
    row->SetPosition(10, 0, true, true, 0);
    ring = row->ring->Get<RingTrigger>();
  }
  void Enter() { ring->OnTriggerEnter2D(*slime().coll); }
  int Count(const std::string& kind, long ms = -1) const {
    int n = 0;
    for (const auto& e : platform.EventsOf(kind))
      if (kind != "sound" ? (ms < 0 || e.ms == ms) : e.clip == "launchSound") ++n;
    return n;
  }
  GenerateBarPositions* row = nullptr;
  RingTrigger* ring = nullptr;
};

TEST(RingBoost, OnlyAFlyingSlimeIsBoostedAndOnlyOncePerRing) {
  RingScene s;
  ASSERT_TRUE(s.row->ring->activeSelf());

  s.Enter();  // hanging on the start row
  EXPECT_FALSE(s.ring->isUsed);
  EXPECT_TRUE(s.row->ringUsable);
  EXPECT_EQ(s.Count("sound"), 0);

  s.DragAndRelease({0, -2});
  ASSERT_TRUE(s.slime().launch);
  s.platform.ClearEvents();
  s.Enter();
  EXPECT_EQ(s.slime().speed.y, 70.0f);
  EXPECT_EQ(s.Count("sound"), 1);
  EXPECT_EQ(s.Count("vibrate", 170), 1);
  EXPECT_TRUE(s.world.Find("Slime/BoostTrail")->Get<ParticleEmitter>()->isPlaying());
  EXPECT_FALSE(s.row->ringUsable);
  EXPECT_TRUE(s.ring->isUsed);
  s.Frames(1);
  EXPECT_EQ(s.world.mainCamera()->gameObject().Get<Animator>()->state(), "Ring");

  // Through it again in the same flight: nothing.
  s.slime().speed.y = 5;
  s.Enter();
  EXPECT_EQ(s.slime().speed.y, 5.0f);
  EXPECT_EQ(s.Count("sound"), 1);

  // A catch makes the row's ring usable again, but this ring object has been spent...
  s.bars().resetRings();
  EXPECT_TRUE(s.row->ringUsable);
  s.Enter();
  EXPECT_EQ(s.slime().speed.y, 5.0f);
  // ...until it is shown afresh, as when its layout comes down from the row above.
  s.row->ring->SetActive(false);
  s.row->ring->SetActive(true);
  s.Enter();
  EXPECT_EQ(s.slime().speed.y, 70.0f);
  EXPECT_EQ(s.Count("sound"), 2);
}

// The real sweep finds the ring, and the spent ring's layout comes down a row still spent.
TEST(RingBoost, AClimbThroughARingIsBoostedAndTheSpentRingMovesDownSpent) {
  RingScene s;
  s.DragAndRelease({0, -3});
  ASSERT_TRUE(s.slime().launch);
  ASSERT_TRUE(s.RunUntil([&] { return s.ring->boosts > 0; }, 300)) << "the climb never met the ring";
  EXPECT_GT(s.slime().speed.y, 60.0f) << "the boost sets the climb to 70";
  EXPECT_EQ(s.Count("sound"), 1);

  // The boost may come in the frame of a row shift: find where the spent layout is now.
  int spent = -1;
  for (int i = 0; i < 6; ++i)
    if (s.bars().bars[i]->ringSet && !s.bars().bars[i]->ringUsable) spent = i;
  ASSERT_GE(spent, 2);
  ASSERT_LT(spent, 5);
  const float ringX = s.bars().bars[spent]->ring->position().x;
  const int top = s.bars().bars[0]->scoreNumber;
  ASSERT_TRUE(s.RunUntil([&] { return s.bars().bars[0]->scoreNumber > top; }, 60)) << "no row shift";
  GenerateBarPositions& below = *s.bars().bars[spent + 1];
  EXPECT_TRUE(below.ringSet);
  EXPECT_FALSE(below.ringUsable);
  EXPECT_TRUE(below.ring->activeSelf());
  EXPECT_NEAR(below.ring->position().x, ringX, 1e-5f);
  EXPECT_EQ(below.ring->Get<RingTrigger>()->boosts, 0);
}

}  // namespace
}  // namespace gloop
