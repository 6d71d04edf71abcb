// The game scene as a player meets it: the feel of a full jump, a whole run from the first drag
// to the next run, and pellets and rings that are never skipped however fast the slime goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "GameFixture.h"
#include "frontend/PauseMenu.h"
#include "game/course/GenerateBarPositions.h"
#include "game/course/GeneratePelletPosition.h"
#include "game/course/PelletControl.h"
#include "game/rewards/DeathMenu.h"
#include "game/score/ScoreTracker.h"
#include "game/slime/DeathReset.h"
#include "game/slime/TailControl.h"
#include "platform/Physics.h"
#include "platform/Ui.h"
#include "platform/headless/HeadlessPlatform.h"
#include "scenes/GameSceneData.h"
#include "scenes/MilestonePalette.h"
#include "scenes/SlimeCatalogue.h"

namespace gloop::testing {
namespace {

// Frames until the slime hangs still enough on the start row for a clean drag.
void Settle(GameFixture& g) { g.Frames(30); }

TEST(GameSceneTest, FullStretchStraightReleaseClimbsTwoToThreeRowsInAboutASecond) {
  GameFixture g;
  Settle(g);
  g.slime().coll->SetEnabled(false);  // the throw alone: no pellet on the way adds to it
  g.DragAndRelease({0, -4});          // far past the stretch limit: the launch is cut to full stretch
  ASSERT_TRUE(g.slime().launch);
  float top = 0;
  int frames = 0;
  while (g.slime().speed.y > 0 && frames < 600) {
    g.world.Frame();
    ++frames;
    top = std::max(top, g.slime().totalLaunchDistance);
  }
  EXPECT_GE(top, 8.0f);
  EXPECT_LE(top, 12.0f);
  float seconds = static_cast<float>(frames) / 60.0f;
  EXPECT_GE(seconds, 0.8f);
  EXPECT_LE(seconds, 1.5f);
  EXPECT_FALSE(g.slime().death);
}

TEST(GameSceneTest, ARingBoostAtSizeOneDoesNotShrinkTheSlimeToDeath) {
  GameFixture g;
  Settle(g);
  g.slime().coll->SetEnabled(false);  // nothing eaten on the way: the boost alone
  g.DragAndRelease({0, -4});
  g.Frames(2);
  ASSERT_NEAR(g.size().scale, 1.0f, 0.05f);
  SlimeControl::SetSpeed(70);
  int frames = 0;
  while (g.slime().speed.y > 0 && frames < 2000) {
    g.world.Frame();
    ++frames;
  }
  EXPECT_LT(frames, 2000);
  EXPECT_GE(g.size().scale, 0.5f);
  EXPECT_FALSE(g.slime().pause);
  EXPECT_FALSE(g.slime().death);
}

// Waits in flight for the moment a tap surely catches; false if the flight ends first.
bool WaitForCatchWindow(GameFixture& g) {
  // The slime first rises past its own row (where it is level with a row but the tail still holds).
  if (!g.RunUntil([&] { return !g.slime().tail->isOn; }, 300)) return false;
  return g.RunUntil([&] { return g.slime().canAttach() || !g.slime().launch || g.slime().death; }, 900) &&
         g.slime().canAttach();
}

TEST(GameSceneTest, AWholeRunFromTheFirstDragToTheNextRun) {
  GameFixture g;
  Settle(g);
  // Jump one: a full straight pull and a tap in the catch window.
  g.DragAndRelease({0, -4});
  ASSERT_TRUE(WaitForCatchWindow(g));
  g.Tap();
  EXPECT_FALSE(g.slime().launch);
  EXPECT_TRUE(g.slime().tail->isOn);
  int scoreAfterFirst = g.Get<ScoreTracker>().TotalScore;
  EXPECT_GE(scoreAfterFirst, 1);
  g.Frames(60);  // the field eases the caught row onto the row line
  EXPECT_NEAR(g.slimePosition().y, -4.0f, 0.3f);

  // Jump two: a tap the moment the slime is up and away from any row is a miss.
  g.DragAndRelease({0, -4});
  ASSERT_TRUE(g.RunUntil([&] { return !g.slime().tail->isOn; }, 300));
  ASSERT_TRUE(g.RunUntil(
      [&] {
        float y = g.fieldHeight() + g.slimePosition().y + 4;
        float off = y - 4 * std::round(y / 4);
        return std::fabs(off) > 1.2f;
      },
      300));
  g.platform.ClearEvents();
  g.Tap();
  EXPECT_TRUE(g.slime().pause);  // the freeze before the death
  g.Frames(30);                  // 0.5 s: the freeze is over
  EXPECT_TRUE(g.slime().death);

  // The dead slime falls off the screen; a second later the death menu starts the next run.
  ASSERT_TRUE(g.RunUntil([&] { return g.Get<DeathReset>().isDead; }, 600));
  int deadAt = static_cast<int>(g.world.time().frameCount);
  ASSERT_TRUE(g.RunUntil([&] { return !g.platform.EventsOf("scene").empty(); }, 120));
  int reloadedAt = static_cast<int>(g.platform.EventsOf("scene").back().frame);
  EXPECT_NEAR(reloadedAt - deadAt, 60, 2);

  auto clips = g.Clips();
  auto has = [&](const char* c) { return std::find(clips.begin(), clips.end(), c) != clips.end(); };
  EXPECT_TRUE(has("deathShakeSound"));
  EXPECT_TRUE(has("fallDeathSound"));
  std::vector<long> pulses;
  for (const auto& e : g.platform.EventsOf("vibrate")) pulses.push_back(e.ms);
  EXPECT_EQ(pulses, (std::vector<long>{30, 40}));

  // The next run: a fresh slime hanging on the start row with a score of 0.
  g.Frames(2);
  EXPECT_EQ(g.world.activeScene(), kGameScene);
  EXPECT_FALSE(g.slime().launch);
  EXPECT_FALSE(g.slime().death);
  EXPECT_EQ(g.Get<ScoreTracker>().TotalScore, 0);
}

TEST(GameSceneTest, LeavingTheForegroundOpensThePauseMenuAndOnlyThePlayerResumes) {
  GameFixture g;
  Settle(g);
  Vec3 start = g.slimePosition();
  g.TouchWorld(start.x, start.y);
  g.Frames(2);
  g.TouchWorld(start.x, start.y - 1.5f);
  g.Frames(2);
  ASSERT_TRUE(g.slime().drag);
  g.world.NotifyForeground(true);
  auto& menu = g.Get<PauseMenu>();
  EXPECT_TRUE(menu.isOpen());
  EXPECT_FALSE(g.slime().isInteractive);
  Vec3 frozen = g.slimePosition();
  g.Release();
  g.Frames(10);  // the finger lifts while the app is away: no launch, no motion
  g.world.NotifyForeground(false);
  g.Frames(30);  // back in the foreground, the menu waits for the player
  EXPECT_TRUE(menu.isOpen());
  EXPECT_EQ(g.slimePosition(), frozen);
  EXPECT_FALSE(g.slime().launch);
  ASSERT_TRUE(g.world.Find("PauseMenu/PauseMenuUI/Card/ResumeButton")->Get<UiButton>()->Press());
  EXPECT_FALSE(menu.isOpen());
  EXPECT_TRUE(g.slime().isInteractive);
  EXPECT_FALSE(g.slime().drag);  // the interrupted pull is dropped, not launched
  g.Frames(60);
  EXPECT_FALSE(g.slime().launch);
  EXPECT_NEAR(g.slimePosition().y, -4.0f, 0.1f);
}

// Puts every pellet slot at x = 0 as a growth pellet, so a straight flight must eat each one
// it passes.
void LinePelletsUp(GameFixture& g) {
  auto& column = g.Get<PelletControl>();
  column.GemPercentChance = 0;
  float slimeY = g.slimePosition().y;
  for (auto* slot : column.pellets) {
    if (slot->gameObject().position().y < slimeY + 1) continue;  // already behind the slime
    slot->gameObject().SetActive(true);
    slot->isGem = false;
    slot->SetPosition(0);
  }
}

// Makes every other row ahead of the slime an empty row with a usable ring on the slime's line
// (as in play, a solid row lies between two rows with openings).
void LineRingsUp(GameFixture& g) {
  float slimeY = g.slimePosition().y;
  for (size_t i = 0; i < g.bars().bars.size(); i += 2) {
    auto* row = g.bars().bars[i];
    if (row->gameObject().position().y > slimeY + 1) row->SetPosition(10, 0, true, true, 0);
  }
}

TEST(GameSceneTest, NoPelletOrRingIsSkippedAtTheFastestBoostedClimb) {
  GameFixture g;
  Settle(g);
  g.DragAndRelease({0, -4});
  g.Frames(1);
  LinePelletsUp(g);
  LineRingsUp(g);
  g.world.WarpColliders(g.bars().gameObject());  // the set-up itself is no pass
  SlimeControl::SetSpeed(70);                    // 70 × flyScale: 2.2 units a fixed step
  auto& column = g.Get<PelletControl>();
  int shifts = 0;
  float lastY = g.fieldHeight();
  for (int f = 0; f < 90 && g.slime().launch && !g.slime().death; ++f) {
    g.world.Frame();
    if (g.fieldHeight() > lastY + 2) ++shifts;
    lastY = g.fieldHeight();
    // A slot on the slime's line that is already below it was passed: it must have been eaten.
    float sy = g.slimePosition().y;
    for (auto* slot : column.pellets) {
      Vec3 p = slot->gameObject().position();
      if (slot->isActive() && std::fabs(p.x - g.slimePosition().x) < 0.3f && p.y < sy - 1.5f)
        ADD_FAILURE() << "pellet at y " << p.y << " skipped by the slime at y " << sy << " in frame " << f;
    }
    for (auto* row : g.bars().bars) {
      Vec3 p = row->gameObject().position();
      if (row->ringSet && row->ringUsable && p.y < sy - 1.5f)
        ADD_FAILURE() << "ring at y " << p.y << " skipped by the slime at y " << sy << " in frame " << f;
    }
  }
  EXPECT_GE(shifts, 3);                                // the climb went through several rows
  EXPECT_GE(g.platform.EventsOf("sound").size(), 6u);  // pellets eaten and rings taken on the way
}

TEST(GameSceneTest, TheRowShiftJumpEatsNothing) {
  GameFixture g;
  Settle(g);
  g.slime().coll->SetEnabled(false);
  g.DragAndRelease({0, -4});
  auto& column = g.Get<PelletControl>();
  column.GemPercentChance = 0;
  // Climb until the field is nearly a row spacing down, then hang one pellet on the slime's line
  // in the slot just above it, every other slot empty.
  ASSERT_TRUE(g.RunUntil([&] { return g.fieldHeight() < -3.2f; }, 300));
  GeneratePelletPosition* above = nullptr;
  for (auto* slot : column.pellets) {
    float y = slot->gameObject().position().y;
    bool isAbove = y > -3.3f && y < 0;
    slot->gameObject().SetActive(isAbove);
    if (isAbove) {
      slot->SetPosition(g.slimePosition().x);
      above = slot;
    }
  }
  ASSERT_NE(above, nullptr);
  g.world.WarpColliders(g.bars().gameObject());
  g.slime().coll->SetEnabled(true);
  g.platform.ClearEvents();
  // The shift hands that pellet to the slot below, whose object jumps up by 4 right through the
  // slime; on screen the pellet has not moved, so the slime has not reached it yet.
  float before = g.fieldHeight();
  ASSERT_TRUE(g.RunUntil([&] { return g.fieldHeight() > before + 2; }, 60));
  g.Frames(1);
  EXPECT_TRUE(g.platform.EventsOf("sound").empty()) << "the row shift made the slime eat a pellet";
  int shown = 0;
  for (auto* slot : column.pellets)
    if (slot->isActive() && slot->gameObject().position().y < 4) {  // not the fresh top slot
      ++shown;
      EXPECT_GT(slot->gameObject().position().y, g.slimePosition().y + 0.7f);
    }
  EXPECT_EQ(shown, 1);
  // The slime then climbs into it for real.
  EXPECT_TRUE(g.RunUntil([&] { return !g.platform.EventsOf("sound").empty(); }, 30));
}

// A milestone never turns the bars into the slime's own colour family, whichever colour it
// wears, and every milestone still changes the field; a grey slime keeps the usual colours.
TEST(MilestoneColours, NoMilestoneTakesTheSlimesOwnColourFamily) {
  namespace cat = slime_catalogue;
  const std::vector<Color> usual(std::begin(game_scene::MileStoneColors), std::end(game_scene::MileStoneColors));
  for (int i = 0; i < cat::count; ++i) {
    SCOPED_TRACE(cat::colours[i].name);
    HeadlessPlatform platform;
    platform.store().SetInt("Color", i);
    World world(platform);
    RegisterGameScenes(world.scenes());
    ASSERT_TRUE(world.LoadSceneNow(kGameScene));
    const auto& palette = world.Find("ScoreTracker")->Get<ScoreTracker>()->MileStoneColors;
    ASSERT_EQ(palette.size(), usual.size());
    for (size_t k = 0; k < palette.size(); ++k) {
      EXPECT_FALSE(SameFamily(palette[k], cat::colours[i].color)) << "milestone " << k;
      if (k > 0) {
        EXPECT_FALSE(palette[k] == palette[k - 1]) << "milestone " << k << " changes nothing";
      }
    }
    if (HueOf(cat::colours[i].color).saturation < 0.25f) {
      EXPECT_EQ(palette, usual);
    }
  }
  // The default green slime loses the green milestone at 50.
  EXPECT_TRUE(SameFamily(usual[2], cat::colours[0].color));
}

}  // namespace
}  // namespace gloop::testing
