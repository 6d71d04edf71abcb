// The jump gem combo: the multiplier a flight shows by rows passed, what a catch pays, and
// the display's objects and label.
#include <gtest/gtest.h>

#include <string>

#include "game/rewards/BarCounterIncrementer.h"
#include "game/rewards/EffectTrigger.h"
#include "game/slime/SlimeControl.h"
#include "platform/GameObject.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "platform/headless/HeadlessPlatform.h"

namespace gloop {
namespace {

// A combo counter watching a slime whose flight the test sets by hand (the slime's own steps
// are off), with the display's two objects shown as the scene might leave them.
struct Combo {
  Combo() : world(platform) {
    world.BeginBuild();
    auto& slimeObj = world.Create("Slime");
    slime = &slimeObj.Add<SlimeControl>();
    slime->SetEnabled(false);
    effects = &world.Create("Effects").Add<EffectTrigger>();
    auto& o = world.Create("BarCounter");
    combo = &o.Add<BarCounterIncrementer>();
    combo->slime = slime;
    canvas = &world.Create("ComboCanvas", &o);
    combo->canvas = canvas;
    combo->textLabel = &canvas->Add<UiLabel>();
    xText = &world.Create("ComboX", &o);
    combo->xText = xText;
    world.EndBuild();
    world.Frame();
  }
  // A flight that has scrolled the course `distance` units, seen by one late step.
  void Fly(float distance) {
    slime->launch = true;
    slime->totalLaunchDistance = distance;
    world.Frame();
  }
  // A catch, as the slime controller makes it: the flight stops, the combo is paid, then cleared.
  void Catch() {
    slime->launch = false;
    slime->totalLaunchDistance = 0;
    BarCounterIncrementer::Reward();
    BarCounterIncrementer::Restart();
  }
  bool Shown() const { return canvas->activeSelf() && xText->activeSelf(); }
  bool Hidden() const { return !canvas->activeSelf() && !xText->activeSelf(); }

  HeadlessPlatform platform;
  World world;
  SlimeControl* slime = nullptr;
  EffectTrigger* effects = nullptr;
  BarCounterIncrementer* combo = nullptr;
  GameObject* canvas = nullptr;
  GameObject* xText = nullptr;
};

TEST(JumpCombo, MultiplierByRowsPassedAndWhatACatchPays) {
  struct Case {
    float distance;  // course scrolled in the flight, 4 units a row
    int gems;
    bool shown;
    const char* label;  // "" when never written
    int paid;
  };
  const Case cases[] = {
      {4, 1, false, "", 0},    // 1 row
      {20, 1, false, "", 0},   // 5 rows: multiplier 0, below 1
      {24, 1, true, "1", 1},   // 6 rows
      {28, 3, true, "1", 1},   // 7 rows; more gems pay no more
      {32, 1, true, "2", 2},   // 8 rows
      {38, 1, true, "3", 3},   // 9.5 rows' worth rounds to 10
      {52, 1, true, "4", 4},   // 13 rows
      {80, 1, true, "8", 8},   // 20 rows: k − 2 for 2k
      {48, 0, false, "", 0},   // 12 rows without a gem
      {-10, 1, false, "", 0},  // a fall below the launch
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("distance " + std::to_string(c.distance) + ", gems " + std::to_string(c.gems));
    Combo f;
    EXPECT_TRUE(f.Hidden()) << "the display starts hidden";
    for (int i = 0; i < c.gems; ++i) BarCounterIncrementer::IncreaseGems();
    f.Fly(c.distance);
    EXPECT_EQ(f.Shown(), c.shown);
    EXPECT_EQ(f.Hidden(), !c.shown);
    EXPECT_EQ(f.combo->textLabel->text, c.label);
    f.Catch();
    EXPECT_EQ(f.effects->rewardCalls, c.paid ? 1 : 0);
    EXPECT_EQ(f.effects->lastReward, c.paid);
    EXPECT_TRUE(f.Hidden());
  }
}

TEST(JumpCombo, AGemLateInTheFlightShowsTheComboAtOnceAndAMissPaysNothing) {
  Combo f;
  f.Fly(48);
  EXPECT_TRUE(f.Hidden());
  BarCounterIncrementer::IncreaseGems();
  f.Fly(48);
  EXPECT_TRUE(f.Shown());
  EXPECT_EQ(f.combo->textLabel->text, "4");
  f.Fly(80);
  // A miss: the flight stops and the combo is only cleared.
  f.slime->launch = false;
  BarCounterIncrementer::Restart();
  EXPECT_TRUE(f.Hidden());
  EXPECT_EQ(f.combo->multiplier, 0);
  EXPECT_EQ(f.effects->rewardCalls, 0);
  // Out of flight the late step leaves everything as it is.
  f.world.Frame();
  EXPECT_TRUE(f.Hidden());
  EXPECT_EQ(f.combo->textLabel->text, "8") << "a hidden display keeps its last number";
}

}  // namespace
}  // namespace gloop
