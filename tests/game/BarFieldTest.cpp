#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FloatingTexts.h"
#include "game/course/BarControl.h"
#include "game/course/CourseRules.h"
#include "game/course/DistanceCalculator.h"
#include "game/course/GenerateBarPositions.h"
#include "game/course/GeneratePelletPosition.h"
#include "game/course/PelletCollision.h"
#include "game/course/PelletControl.h"
#include "game/course/RingTrigger.h"
#include "game/score/DisplayBarScores.h"
#include "game/score/MilestoneText.h"
#include "game/score/ScoreTracker.h"
#include "game/score/ScoresControl.h"
#include "game/score/TextMaker.h"
#include "platform/GameObject.h"
#include "platform/Particles.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/World.h"
#include "platform/headless/HeadlessPlatform.h"
#include "scenes/GameScene.h"
#include "scenes/GameSceneTexts.h"

namespace gloop {
namespace {

// A field of six rows numbered 3 down to -2, row i at field height 8 - 4i so that row 3 lies on
// the row line at height 0, the slime's bar pair over row 3, the emitter, six pellet slots
// halfway between the rows, the row labels and the score.
struct Field {
  explicit Field(uint32_t seed = 5) : world(platform, seed) {
    world.BeginBuild();
    root = &world.Create("Bars");
    bars = &root->Add<BarControl>();
    for (int i = 0; i < 6; ++i) {
      GenerateBarPositions& row = Row("Row" + std::to_string(i), RowHeight(i));
      row.scoreNumber = 3 - i;
      bars->bars.push_back(&row);
    }
    bars->slimeBars = &Row("SlimeBars", RowHeight(3));

    auto& sparkles = world.Create("Sparkles", root);
    calc = &sparkles.Add<DistanceCalculator>();
    emitter = &sparkles.Add<ParticleEmitter>();
    emitter->rate = 0;
    emitter->burst = 5;
    emitter->lifetime = 0.5f;
    calc->particles = emitter;
    bars->calc = calc;

    auto& column = world.Create("Pellets", root);
    pellets = &column.Add<PelletControl>();
    for (int i = 0; i < 6; ++i) BuildPelletSlot(world, column, *pellets, i, {1, 1, 1, 1});
    bars->pellet = pellets;
    BuildRowLabels(world, *root, *bars);
    score = &world.Create("ScoreTracker").Add<ScoreTracker>();
    bars->scoretracker = score;
    texts = &BuildTextMaker(world);
    world.EndBuild();
    world.Frame();  // starts; the start easing has nothing to do at height 0
  }

  GenerateBarPositions& Row(const std::string& name, float y) { return BuildRow(world, *root, name, y); }

  void SetHeight(float y) { root->localPosition = {0, y, 0}; }
  float Height() const { return root->position().y; }
  GenerateBarPositions& row(int i) { return *bars->bars[static_cast<size_t>(i)]; }
  int32_t label(int i) const { return bars->scores->scores[static_cast<size_t>(i)]->currentScore; }
  int messages() const { return static_cast<int>(testing::LiveTexts<MilestoneText>(*texts).size()); }
  // The late step alone: easing and row shifts, without a frame's other routines.
  void Late() { bars->LateUpdate(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame();
  }

  HeadlessPlatform platform{1.0f / 60.0f};
  World world;
  GameObject* root = nullptr;
  BarControl* bars = nullptr;
  DistanceCalculator* calc = nullptr;
  ParticleEmitter* emitter = nullptr;
  PelletControl* pellets = nullptr;
  ScoreTracker* score = nullptr;
  TextMaker* texts = nullptr;
};

// ---------------------------------------------------------------- geometry

TEST(BarField, ClosestRowAndItsDistanceFollowTheFieldHeight) {
  struct Case {
    float height;
    int index;
    float distance;
  };
  const Case cases[] = {
      {0, 3, 0}, {1.99f, 3, -1.99f}, {-1.99f, 3, 1.99f}, {-2, 2, -2}, {2, 4, 2}, {-3.5f, 2, -0.5f}, {4, 4, 0},
  };
  Field f;
  for (const Case& c : cases) {
    f.SetHeight(c.height);
    EXPECT_EQ(f.bars->IndexOfClosestBar(), c.index) << "height " << c.height;
    EXPECT_FLOAT_EQ(f.bars->CentreDistance(), c.distance) << "height " << c.height;
  }
  f.SetHeight(-1);
  EXPECT_FLOAT_EQ(f.bars->DistanceFromIndex(5), 9.0f);
}

// Where the slime hangs on row 3 (on the row line at height 0), by layout, place and size.
TEST(BarField, InGapAnswersWhereTheSlimeMayHang) {
  constexpr float kOpening = -6;
  // A gap row with gap 2 and offset 2: the left bar ends at -1.48, the right one begins at 0.52.
  struct Case {
    const char* what;
    float gap, offset, x, scale, expected;
  };
  const Case cases[] = {
      {"solid row, anywhere", 0, 0, 2.9f, 1, 2.9f},
      {"solid row, even off the field", 0, 0, -7, 1, -7},
      {"on the left bar", 2, 2, -3, 1, -3},
      {"just past the left end: drawn back", 2, 2, -1.2f, 1, -1.48f},
      {"over the opening", 2, 2, -0.6f, 1, kOpening},
      {"just before the right bar: drawn on", 2, 2, 0.3f, 1, 0.52f},
      {"on the right bar", 2, 2, 2, 1, 2},
      {"big slime reaches the right end from the middle", 2, 2, -0.3f, 3, 0.52f},
      {"big slime reaches the left end from the middle", 2, 2, -0.7f, 3, -1.48f},
      {"empty row, middle", 10, 0, 0, 1, kOpening},
      {"empty row, by the wall, big slime", 10, 0, 3.377f, 4, kOpening},
      {"empty row, other wall", 10, 0, -3.377f, 4, kOpening},
  };
  Field f;
  for (const Case& c : cases) {
    f.row(3).SetPosition(c.gap, c.offset, false, false, 0);
    EXPECT_NEAR(f.bars->InGap({c.x, -4}, c.scale), c.expected, 1e-5f) << c.what;
  }
}

// With offset 3.48 and gap 2 the bar ends fall exactly on 0 and 2, so a slime of size 3 at 1
// reaches both ends by the same amount: a tie is an opening.
TEST(BarField, ABigSlimeExactlyMidwayBetweenTheEndsCannotHang) {
  Field f;
  f.row(3).SetPosition(2, 3.48f, false, false, 0);
  EXPECT_EQ(f.bars->InGap({1, -4}, 3), -6.0f);
  EXPECT_EQ(f.bars->InGap({0.9f, -4}, 3), 0.0f);
  EXPECT_EQ(f.bars->InGap({1.1f, -4}, 3), 2.0f);
}

TEST(BarField, InGapReadsTheRowAtTheSlimesHeight) {
  Field f;
  f.row(2).SetPosition(10, 0, false, false, 0);  // empty
  f.row(3).SetPosition(0, 0, false, false, 0);   // solid
  f.SetHeight(-2.5f);                            // row 2 nearest the row line
  EXPECT_EQ(f.bars->InGap({0, -4}, 1), -6.0f);
  f.SetHeight(-1.5f);
  EXPECT_EQ(f.bars->InGap({0, -4}, 1), 0.0f);
}

// A dead slime falls far below the field, and a field raised high puts the rows above the
// line: a lookup past either end answers with the nearest row instead of reading past the rows.
TEST(BarField, RowLookupsOutsideTheRowsTakeTheNearestRow) {
  Field f;
  EXPECT_EQ(&f.bars->Row(-1), &f.row(0));
  EXPECT_EQ(&f.bars->Row(-50), &f.row(0));
  EXPECT_EQ(&f.bars->Row(6), &f.row(5));
  EXPECT_EQ(&f.bars->Row(1000), &f.row(5));
  EXPECT_EQ(&f.bars->Row(4), &f.row(4));

  for (int i = 0; i < 6; ++i) f.row(i).SetPosition(10, 0, false, false, 0);
  f.row(0).SetPosition(0, 0, false, false, 0);
  f.row(5).SetPosition(2, 2, false, false, 0);
  EXPECT_EQ(f.bars->InGap({1.25f, -40}, 1), 1.25f) << "far below: the top row (solid) answers";
  EXPECT_EQ(f.bars->InGap({2, 40}, 1), 2.0f) << "far above: the bottom row (right bar) answers";

  f.SetHeight(30);  // index 11
  f.score->TotalScore = -5;
  f.bars->ScoreUpdate();
  EXPECT_EQ(f.score->TotalScore, -2) << "the bottom row's number is credited";
}

// ---------------------------------------------------------------- score and the caught row

TEST(BarField, ScoreUpdateCreditsOnlyAHigherRowAndWarnsBelowTheStart) {
  // Rows are numbered 3..-2 top down: height 0 picks row 3 (0), -3 row 2 (1), 3 row 4 (-1).
  struct Case {
    float height;
    int score, after, downs;
  };
  const Case cases[] = {
      {-3, 0, 1, 0},  // 1 > 0: credited
      {0, 0, 0, 0},   // equal: nothing
      {-3, 4, 4, 0},  // lower than the score but not negative: nothing
      {3, 0, 0, 1},   // below the starting row: the message, every time
  };
  for (const Case& c : cases) {
    Field f;
    f.SetHeight(c.height);
    f.score->TotalScore = c.score;
    f.bars->ScoreUpdate();
    EXPECT_EQ(f.score->TotalScore, c.after) << "height " << c.height;
    EXPECT_EQ(f.messages(), c.downs) << "height " << c.height;
    if (c.downs) {
      f.bars->ScoreUpdate();
      EXPECT_EQ(f.messages(), 2);
    }
  }
  Field f;
  f.bars->ScoreRecalibration(7);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(f.row(i).scoreNumber, 7 - i);
}

TEST(BarField, TheCaughtRowIsCopiedIntoTheSlimesBarPairWithoutItsRing) {
  Field f;
  GenerateBarPositions& row = f.row(2);
  // The row once carried a ring, so its object stands aside; its bars are placed in the world.
  row.ringPos = 0.9f;
  row.setEnabledRing(true);
  row.SetPosition(2.5f, 1.5f, true, true, 0.9f);
  f.SetHeight(-4);
  f.bars->UpdateAttachedBarIndex(2);

  GenerateBarPositions& pair = *f.bars->slimeBars;
  EXPECT_EQ(f.bars->caughtRow(), &row);
  EXPECT_EQ(pair.gap, 2.5f);
  EXPECT_EQ(pair.offset, 1.5f);
  EXPECT_FALSE(pair.ringSet);
  EXPECT_FALSE(pair.ringUsable);
  EXPECT_FALSE(pair.ring->activeSelf());
  EXPECT_EQ(pair.gameObject().position().y, row.gameObject().position().y);
  for (int b = 0; b < 2; ++b) {
    const Vec3 mine = (b ? pair.bar2 : pair.bar1)->position(), theirs = (b ? row.bar2 : row.bar1)->position();
    EXPECT_NEAR(mine.x, theirs.x, 1e-5f) << "bar " << b;
    EXPECT_NEAR(mine.y, theirs.y, 1e-5f) << "bar " << b;
  }
}

TEST(BarField, ResetRingsMakesOnlyShownRingsUsable) {
  Field f;
  f.row(1).SetPosition(10, 0, true, false, 0.2f);
  f.row(4).SetPosition(10, 0, false, false, 0);
  f.bars->resetRings();
  EXPECT_TRUE(f.row(1).ringUsable);
  EXPECT_FALSE(f.row(4).ringUsable);
}

// ---------------------------------------------------------------- easing

TEST(BarField, EasingCoversASixthPerFrameAndStopsJustShort) {
  Field f;
  f.root->localPosition = {0.3f, 4, 0.5f};
  f.bars->Reset();  // row 3 back onto the line: 4 units down
  int moves = 0, steps = 0;
  float last = f.Height();
  while (f.bars->isCentring() && steps < 100) {
    f.Late();
    ++steps;
    if (f.Height() != last) ++moves;
    last = f.Height();
    EXPECT_EQ(f.root->position().x, 0.0f);
    EXPECT_EQ(f.root->position().z, 0.0f);
  }
  EXPECT_EQ(moves, 45);
  EXPECT_EQ(steps, 46);
  EXPECT_NEAR(f.Height(), 0.0011f, 0.0001f);
  EXPECT_GT(f.Height(), 0.0f);
}

TEST(BarField, EasingFromRestEndsAtOnceAndAStopHoldsTheField) {
  Field f;
  f.bars->Centre();  // already on the line
  f.Late();
  EXPECT_FALSE(f.bars->isCentring());
  EXPECT_EQ(f.Height(), 0.0f);

  f.SetHeight(1);
  f.bars->Centre();
  f.bars->ForceCentre();
  f.Late();
  EXPECT_EQ(f.Height(), 1.0f);
}

// A catch at -2.5 eases towards -4 but never reaches it, so no row shift follows.
TEST(BarField, EasingTowardsMinusFourStopsAboveItWithoutAShift) {
  Field f;
  f.SetHeight(-2.5f);
  f.bars->Centre();
  for (int i = 0; i < 100 && f.bars->isCentring(); ++i) f.Late();
  EXPECT_FALSE(f.bars->isCentring());
  EXPECT_GT(f.Height(), -4.0f);
  EXPECT_LT(f.Height(), -3.99f);
  EXPECT_EQ(f.label(0), 3) << "no label shift";
}

// ---------------------------------------------------------------- row shifts

TEST(BarField, RowsShiftOncePerFourUnitsFallen) {
  struct Case {
    float height;
    int shifts;
    float after;
  };
  const Case cases[] = {{-3.999f, 0, -3.999f}, {-4, 1, 0}, {-7.5f, 1, -3.5f}, {-8, 2, 0}, {-9.5f, 2, -1.5f}};
  for (const Case& c : cases) {
    Field f;
    f.SetHeight(c.height);
    f.Late();
    EXPECT_NEAR(f.Height(), c.after, 1e-5f) << "height " << c.height;
    EXPECT_EQ(f.row(0).scoreNumber, 3 + c.shifts);
    EXPECT_EQ(f.row(5).scoreNumber, -2 + c.shifts);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(f.label(i), f.row(i).scoreNumber) << "the labels shift with the rows";
  }
}

TEST(BarField, ARowShiftMovesEveryLayoutDownAndNothingOnScreen) {
  Field f;
  f.row(0).SetPosition(0, 0, false, false, 0);
  f.row(1).SetPosition(10, 0, true, false, 0.7f);  // a spent ring
  f.row(2).SetPosition(0, 0, false, false, 0);
  f.row(3).SetPosition(3, 1.2f, false, false, 0);
  f.row(4).SetPosition(10, 0, false, false, 0);
  f.row(5).SetPosition(1.5f, 2, false, false, 0);
  f.row(1).ring->Get<RingTrigger>()->isUsed = true;
  GenerateBarPositions::letGap = true;  // the fresh top row gets an opening
  f.emitter->Play();                    // keeps the emitter with the course
  f.SetHeight(-4);

  struct Seen {
    float gap, offset;
    bool ringSet, ringUsable;
    float ringPos;
    int number;
    Vec3 left, right;
  };
  std::vector<Seen> before;
  for (int i = 0; i < 6; ++i) {
    const GenerateBarPositions& r = f.row(i);
    before.push_back(
        {r.gap, r.offset, r.ringSet, r.ringUsable, r.ringPos, r.scoreNumber, r.bar1->position(), r.bar2->position()});
  }
  const Vec3 ringAt = f.row(1).ring->position();
  const Vec3 pairAt = f.bars->slimeBars->gameObject().position();
  const Vec3 calcAt = f.calc->gameObject().position();

  f.Late();
  ASSERT_EQ(f.Height(), 0.0f);
  for (int i = 1; i < 6; ++i) {
    const GenerateBarPositions& r = f.row(i);
    const Seen& was = before[static_cast<size_t>(i - 1)];
    EXPECT_EQ(r.gap, was.gap) << "row " << i;
    EXPECT_EQ(r.offset, was.offset) << "row " << i;
    EXPECT_EQ(r.ringSet, was.ringSet) << "row " << i;
    EXPECT_EQ(r.ringUsable, was.ringUsable) << "row " << i;
    EXPECT_EQ(r.scoreNumber, was.number) << "row " << i;
    for (int b = 0; b < 2; ++b) {
      const Vec3 now = (b ? r.bar2 : r.bar1)->position(), then = b ? was.right : was.left;
      EXPECT_NEAR(now.x, then.x, 1e-5f) << "row " << i << " bar " << b;
      EXPECT_NEAR(now.y, then.y, 1e-5f) << "row " << i << " bar " << b;
    }
  }
  // The spent ring came down a row: shown afresh where it was, still spent.
  GenerateBarPositions& ringRow = f.row(2);
  EXPECT_TRUE(ringRow.ring->activeSelf());
  EXPECT_FALSE(ringRow.ring->Get<RingTrigger>()->isUsed);
  EXPECT_FALSE(f.row(1).ring->activeSelf());
  EXPECT_NEAR(ringRow.ring->position().x, ringAt.x, 1e-5f);
  EXPECT_NEAR(ringRow.ring->position().y, ringAt.y, 1e-5f);
  // The top row is fresh and numbered one above the old top.
  EXPECT_EQ(f.row(0).scoreNumber, 4);
  EXPECT_NE(f.row(0).gap, 0.0f);
  EXPECT_NEAR(f.bars->slimeBars->gameObject().position().y, pairAt.y, 1e-5f);
  EXPECT_NEAR(f.calc->gameObject().position().y, calcAt.y, 1e-5f);
  EXPECT_EQ(f.bars->pellet->pellets[0]->isActive(), true) << "the top slot was filled in the same step";
}

// The field's jump of 4 at a shift would drag every slot's volume through a slime standing
// between two slots; the jump must pass through nothing.
TEST(BarField, ARowShiftDoesNotFeedTheSlimeThePelletsItJumpsPast) {
  Field f;
  for (auto* slot : f.pellets->pellets) {
    slot->gameObject().SetActive(true);
    slot->SetPosition(0);
  }
  f.world.BeginBuild();
  auto& slime = f.world.Create("Slime");
  slime.localPosition = {0, course::kRowLine, 0};
  slime.Add<CircleCollider2D>().radius = 0.5f;
  f.world.EndBuild();
  f.bars->ForceCentre();
  f.Frames(3);

  f.SetHeight(-4);                 // slots at -2 and -6 around the slime
  f.world.WarpColliders(*f.root);  // this test's own jump must not count either
  f.Frames(6);                     // the shift, then fixed steps that test the sweep
  EXPECT_EQ(f.Height(), 0.0f);
  for (auto* slot : f.pellets->pellets)
    EXPECT_EQ(slot->gameObject().Get<PelletCollision>()->eaten, 0) << slot->gameObject().name();
}

TEST(BarField, TheEmitterGoesHomeWhenItsParticlesAreGone) {
  Field f;
  f.calc->AddToOffset(4);
  EXPECT_EQ(f.calc->gameObject().localPosition.y, -4.0f);
  f.emitter->Play();
  f.calc->Update();
  EXPECT_EQ(f.calc->gameObject().localPosition.y, -4.0f) << "live particles keep it with the course";
  f.emitter->Stop();
  for (int i = 0; i < 60 && f.emitter->IsAlive(); ++i) f.emitter->Simulate(1.0f / 60);
  ASSERT_FALSE(f.emitter->IsAlive());
  f.calc->Update();
  EXPECT_EQ(f.calc->gameObject().localPosition, Vec3(0, 0, 0));
}

}  // namespace
}  // namespace gloop
