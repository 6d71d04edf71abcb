/*
 * Checks the pellet column and what eating from it does, in two settings: a bare column in its own
 * small world, and the full game scene with the slime in flight. The column tests call UpdateCycle
 * or GeneratePosition themselves and read back a slot's flag, size, picture, tint and place. The
 * pickup tests hand the slime's collider straight to the pellet's trigger handler, so nothing
 * depends on the two overlapping. Slot 0 is the top of the column, and a shift moves contents
 * towards slot 5.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "Rigs.h"
#include "game/course/GeneratePelletPosition.h"
#include "game/course/PelletCollision.h"
#include "game/course/PelletControl.h"
#include "game/rewards/BarCounterIncrementer.h"
#include "game/rewards/EffectTrigger.h"
#include "game/slime/SlimeScaling.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/World.h"
#include "platform/headless/HeadlessPlatform.h"
#include "scenes/GameScene.h"

namespace gloop {
namespace {

using testing::GameFixture;

constexpr Color kSlimeTint{0.9f, 0.3f, 0.6f, 1};
constexpr Color kGemTint = game_scene::gemColor;

// A column of six slots 4 apart, as in the field, their renderers tinted like the slime, and
// a slime size to read.
struct Column {
  // The slime is made first because the column needs its size. Hiding the top slot has to come
  // before EndBuild and the first frame, or the slot would already have started by the time a test
  // fills it.
  explicit Column(int gemChance, bool topSlotHidden = false, uint32_t seed = 3) : world(platform, seed) {
    world.BeginBuild();
    size = testing::AddSizedSlime(world).size;
    auto& root = world.Create("Pellets");
    control = &root.Add<PelletControl>();
    control->GemPercentChance = gemChance;
    control->slimeScale = size;
    for (int i = 0; i < 6; ++i) BuildPelletSlot(world, root, *control, i, kSlimeTint);
    if (topSlotHidden) control->pellets[0]->gameObject().SetActive(false);
    world.EndBuild();
    world.Frame();
  }
  GeneratePelletPosition& slot(int i) { return *control->pellets[static_cast<size_t>(i)]; }
  SpriteRenderer& sprite(int i) { return *control->spriteRenderers[static_cast<size_t>(i)]; }

  HeadlessPlatform platform{1.0f / 60.0f};
  World world;
  PelletControl* control = nullptr;
  SlimeScaling* size = nullptr;
};

void ExpectLook(Column& c, int i, bool gem) {
  GameObject& o = c.slot(i).gameObject();
  EXPECT_EQ(c.slot(i).isGem, gem) << "slot " << i;
  EXPECT_EQ(o.localScale, gem ? Vec3(0.5f, 0.5f, 0) : Vec3(0.4f, 0.4f, 0)) << "slot " << i;
  EXPECT_EQ(c.sprite(i).picture, gem ? Picture{"gem"} : Picture{"pellet"}) << "slot " << i;
  EXPECT_EQ(c.sprite(i).color, gem ? kGemTint : kSlimeTint) << "slot " << i;
}

// ---------------------------------------------------------------- the slot shift

TEST(PelletSlots, AShiftHandsEveryContentOneSlotDownAndFillsTheTop) {
  // A chance of 100 makes the refilled top slot certain to be a gem, so its look can be checked
  // without knowing the random draws.
  Column c(100);
  struct Content {
    bool gem, active;
    float pos;
  };
  // Kinds alternate and no two positions are equal, so a content that stayed put, or moved two
  // slots, shows up as a mismatch.
  const Content contents[] = {{false, true, -2},  {true, true, -1},    {false, false, 0.5f},
                              {true, true, 1.5f}, {false, true, 2.5f}, {true, true, 2.8f}};
  for (int i = 0; i < 6; ++i) {
    GeneratePelletPosition& s = c.slot(i);
    s.isGem = contents[i].gem;
    s.gameObject().localScale = contents[i].gem ? Vec3(0.5f, 0.5f, 0) : Vec3(0.4f, 0.4f, 0);
    c.sprite(i).picture = contents[i].gem ? Picture{"gem"} : Picture{"pellet"};
    c.sprite(i).color = contents[i].gem ? kGemTint : kSlimeTint;
    s.gameObject().SetActive(contents[i].active);
    s.SetPosition(contents[i].pos);
  }

  c.control->UpdateCycle(-4);
  // Starts at 1 because slot 0 has nothing above it. Slot 3, for example, must now be hidden at
  // 0.5 as slot 2 was; the content at 2.8 leaves the column.
  for (int i = 1; i < 6; ++i) {
    const Content& was = contents[i - 1];
    EXPECT_EQ(c.slot(i).isActive(), was.active) << "slot " << i;
    EXPECT_EQ(c.slot(i).pos, was.pos) << "slot " << i;
    EXPECT_NEAR(c.slot(i).gameObject().position().x, was.pos, 1e-6f) << "slot " << i;
    ExpectLook(c, i, was.gem);
  }
  EXPECT_TRUE(c.slot(0).isActive()) << "the top slot is filled afresh";
  ExpectLook(c, 0, true);
}

TEST(PelletSlots, GemChanceDecidesEachNewSlot) {
  struct Case {
    int chance;
    double share, tolerance;
  };
  // The two extremes must be exact. At 30, 2000 draws should give about 600 gems with a standard
  // deviation near 20, so the tolerance of 0.03 (540 to 660) is roughly three deviations each way.
  const Case cases[] = {{100, 1, 0}, {0, 0, 0}, {30, 0.3, 0.03}};
  for (const Case& k : cases) {
    Column c(k.chance);
    int gems = 0;
    const int draws = 2000;
    for (int n = 0; n < draws; ++n) {
      c.slot(0).GeneratePosition();
      if (c.slot(0).isGem) ++gems;
    }
    EXPECT_NEAR(static_cast<double>(gems) / draws, k.share, k.tolerance) << "chance " << k.chance;
    ExpectLook(c, 0, c.slot(0).isGem);
  }
}

// The new slots trace a line of noise over game time across the field's width; two slots
// made at the same moment (two shifts in one step) sit at the same place.
TEST(PelletSlots, NewSlotsFollowTheNoiseLineAcrossTheField) {
  Column c(10);
  float low = 10, high = -10;
  for (int frame = 0; frame < 600; ++frame) {
    c.world.Frame();
    c.slot(0).GeneratePosition();
    const float pos = c.slot(0).pos;
    // Each 1/60 s frame moves the sample point by 1/6 on both axes. In the formula below a noise
    // of 0, 0.5 or 1 lands at -2.8, 0 or 2.8.
    const float t = static_cast<float>(c.world.time().time) * 10.0f;
    ASSERT_FLOAT_EQ(pos, PerlinNoise(t, t) * 5.6f - 2.8f);
    ASSERT_GE(pos, -2.8f);
    ASSERT_LE(pos, 2.8f);
    ASSERT_NEAR(c.slot(0).gameObject().position().x, pos, 1e-6f);
    low = std::min(low, pos);
    high = std::max(high, pos);
    // No frame has passed, so the clock and therefore the position must be the same, whichever
    // kind is drawn.
    c.slot(0).GeneratePosition();
    ASSERT_EQ(c.slot(0).pos, pos);
  }
  // The formula above uses the same noise function, so a nearly constant noise would pass it; the
  // spread is what catches that.
  EXPECT_GT(high - low, 1.5f) << "the line hardly wanders";
}

TEST(PelletSlots, ABigSlimeGetsOnlyGems) {
  struct Case {
    float scale;
    int chance;
    bool visible;
  };
  // The limit is inclusive: at 3.7 a pellet is hidden, while at 3.69 it still shows. A gem at 3.7
  // stays visible.
  const Case cases[] = {{3.7f, 0, false}, {4.5f, 0, false}, {3.69f, 0, true}, {3.7f, 100, true}};
  for (const Case& k : cases) {
    Column c(k.chance);
    c.size->scale = k.scale;
    c.control->UpdateCycle(0);
    EXPECT_EQ(c.slot(0).isActive(), k.visible) << "scale " << k.scale << " chance " << k.chance;
    EXPECT_EQ(c.slot(0).isGem, k.chance == 100);
  }
}

// A slot hidden when the scene starts has not started when the first shift fills it; it still
// follows the column's chance and the slime's tint.
TEST(PelletSlots, ATopSlotHiddenAtTheStartStillGetsTheColumnsChanceAndTint) {
  Column gems(100, true);
  gems.control->UpdateCycle(0);
  ASSERT_TRUE(gems.slot(0).isActive());
  ExpectLook(gems, 0, true);

  Column pellets(0, true);
  pellets.control->UpdateCycle(0);
  ExpectLook(pellets, 0, false);
}

// ---------------------------------------------------------------- eating, in the game

struct Flight : GameFixture {
  // A fatal assertion can't be used in a constructor, so a failed launch is only recorded here.
  // The events are cleared so that sounds from the pull and throw don't reach the counts.
  Flight() {
    DragAndRelease({0, -2});
    EXPECT_TRUE(slime().launch);
    platform.ClearEvents();
  }
  // A visible slot of the scene's column, filled by hand.
  GeneratePelletPosition& Slot(bool gem) {
    GeneratePelletPosition& s = *Get<PelletControl>().pellets[4];
    s.gameObject().SetActive(true);
    s.isGem = gem;
    return s;
  }
  void Touch(GeneratePelletPosition& s) { s.gameObject().Get<PelletCollision>()->OnTriggerEnter2D(*slime().coll); }
  int EatSounds() const {
    int n = 0;
    for (const auto& e : platform.EventsOf("sound")) n += e.clip == "pelletEatSound";
    return n;
  }
};

TEST(Pickup, APelletGrowsAndPushesTheFlyingSlimeOnce) {
  Flight f;
  GeneratePelletPosition& s = f.Slot(false);
  // No frame runs between these readings and the checks, so the flight itself can't change the
  // values and exact comparison works.
  const float speed = f.slime().speed.y, scale = f.size().scale;
  EffectTrigger& fx = f.Get<EffectTrigger>();

  f.Touch(s);
  EXPECT_EQ(f.slime().speed.y, speed + 7.0f);
  EXPECT_GT(f.size().scale, scale);
  EXPECT_EQ(f.EatSounds(), 1);
  EXPECT_EQ(fx.spitCalls, 1);
  EXPECT_EQ(fx.lastSpitPosition, s.gameObject().position());
  EXPECT_EQ(fx.gemCalls, 0);
  EXPECT_FALSE(s.isActive());

  const float grown = f.size().scale;
  f.Touch(s);  // the pellet is gone
  EXPECT_EQ(f.slime().speed.y, speed + 7.0f);
  EXPECT_EQ(f.size().scale, grown);
  EXPECT_EQ(fx.spitCalls, 1);
  EXPECT_EQ(f.EatSounds(), 1);
}

TEST(Pickup, AGemCountsForTheFlightAndFliesToTheWallet) {
  Flight f;
  GeneratePelletPosition& s = f.Slot(true);
  const float speed = f.slime().speed.y, scale = f.size().scale;
  BarCounterIncrementer& combo = f.Get<BarCounterIncrementer>();
  EffectTrigger& fx = f.Get<EffectTrigger>();
  const int gemsBefore = combo.gemsInJump;

  f.Touch(s);
  EXPECT_EQ(combo.gemsInJump, gemsBefore + 1);
  EXPECT_EQ(fx.gemCalls, 1);
  EXPECT_EQ(fx.lastGemPosition, s.gameObject().position());
  EXPECT_EQ(fx.spitCalls, 0);
  EXPECT_EQ(f.EatSounds(), 0);
  EXPECT_EQ(f.slime().speed.y, speed);
  EXPECT_EQ(f.size().scale, scale);
  EXPECT_FALSE(s.isActive());

  // The slot is hidden by now, so a second contact must not count the gem again.
  f.Touch(s);
  EXPECT_EQ(combo.gemsInJump, gemsBefore + 1);
  EXPECT_EQ(fx.gemCalls, 1);
}

}  // namespace
}  // namespace gloop
