// The pause menu in the real game scene: what pausing holds and resuming gives back, the two
// settings and their store keys, the rating address, and the panel count that switches the glow.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "frontend/InterfaceBloom.h"
#include "frontend/PauseMenu.h"
#include "frontend/RunInPlay.h"
#include "frontend/Tutorial.h"
#include "game/slime/RelativeCamera.h"
#include "platform/GameObject.h"
#include "platform/Particles.h"
#include "platform/Ui.h"
#include "scenes/BuildSettings.h"
#include "scenes/MenuData.h"
#include "services/Vibration.h"

namespace gloop {
namespace {

using testing::GameFixture;

UiButton& Control(GameFixture& g, const char* path) { return *g.world.Find(path)->Get<UiButton>(); }
constexpr const char* kPause = "PauseMenu/PauseButton";
constexpr const char* kResume = "PauseMenu/PauseMenuUI/Card/ResumeButton";
constexpr const char* kBackdrop = "PauseMenu/PauseMenuUI";

TEST(PauseMenu, OpeningAndClosingSwapWhichControlsTakePresses) {
  GameFixture g;
  g.Frames(2);
  auto& menu = g.Get<PauseMenu>();
  EXPECT_FALSE(menu.isOpen());
  EXPECT_FALSE(Control(g, kBackdrop).interactable);
  ASSERT_TRUE(Control(g, kPause).Press());
  EXPECT_TRUE(menu.isOpen());
  EXPECT_FALSE(Control(g, kPause).interactable);
  EXPECT_TRUE(Control(g, kBackdrop).interactable);
  ASSERT_TRUE(Control(g, kBackdrop).Press()) << "a press beside the card resumes";
  EXPECT_FALSE(menu.isOpen());
  EXPECT_TRUE(Control(g, kPause).interactable);
  EXPECT_FALSE(Control(g, kBackdrop).interactable);
}

TEST(PauseMenu, PausingMidDragDropsThePullInsteadOfLaunching) {
  GameFixture g;
  g.Frames(30);
  const Vec3 start = g.slimePosition();
  g.TouchWorld(start.x, start.y);
  g.Frames(2);
  g.TouchWorld(start.x, start.y - 1.8f);
  g.Frames(3);
  ASSERT_TRUE(g.slime().drag);
  Control(g, kPause).Press();
  g.Release();
  g.Frames(20);
  EXPECT_FALSE(g.slime().launch);
  Control(g, kResume).Press();
  EXPECT_FALSE(g.slime().drag);
  EXPECT_EQ(g.slime().stretch.y, 0);
  g.Frames(60);
  EXPECT_FALSE(g.slime().launch);
  EXPECT_NEAR(g.slimePosition().y, start.y, 0.1f) << "swung back to its bar";
}

TEST(PauseMenu, PausingInFlightHoldsTheSlimeInTheAirAndResumingKeepsItsSpeed) {
  GameFixture g;
  g.Frames(30);
  g.DragAndRelease({0, -2});
  g.Frames(10);
  ASSERT_TRUE(g.slime().launch);
  const Vec3 pos = g.slimePosition();
  const Vec2 speed = g.slime().speed;
  const float field = g.fieldHeight();
  Control(g, kPause).Press();
  g.Frames(90);
  EXPECT_EQ(g.slimePosition(), pos);
  EXPECT_EQ(g.fieldHeight(), field);
  Control(g, kResume).Press();
  EXPECT_EQ(g.slime().speed, speed);
  EXPECT_TRUE(g.slime().launch);
  g.Frames(1);
  EXPECT_NE(g.fieldHeight() + g.slimePosition().y, field + pos.y) << "it flies on";
}

TEST(PauseMenu, PausingWhileTheTutorialHoldsTheSlimeKeepsItHeldAfterResuming) {
  GameFixture g(7, 1.0f / 60.0f, true);
  g.Frames(30);
  g.DragAndRelease({0, -2});
  auto& tutorial = g.Get<Tutorial>();
  ASSERT_TRUE(g.RunUntil([&] { return tutorial.state == 2; }));
  Control(g, kPause).Press();
  Control(g, kResume).Press();
  EXPECT_FALSE(g.slime().isInteractive);
  const Vec3 held = g.slimePosition();
  g.Frames(30);
  EXPECT_EQ(g.slimePosition(), held);
}

// A finger on the resume control, down for a few frames and lifted, as a player presses it.
void PressByTouch(GameFixture& g, const char* path) {
  const UiRect::Rect r = g.world.Find(path)->Get<UiRect>()->ScreenRect(g.platform.ScreenSize());
  g.platform.TouchDown({r.x + r.w / 2, r.y + r.h / 2});
  g.Frames(3);
  g.Release();
  g.Frames(1);
}

// The way back from another app opens the pause menu over the tap hint; its resume press is the
// menu's, and the hint still waits for a tap of its own.
TEST(PauseMenu, ResumingOverTheTapHintLeavesTheTutorialWaitingForItsTap) {
  for (const bool away : {false, true}) {
    SCOPED_TRACE(away ? "left the app and came back" : "paused with the pause control");
    GameFixture g(7, 1.0f / 60.0f, true);
    g.Frames(30);
    g.DragAndRelease({0, -2});
    auto& tutorial = g.Get<Tutorial>();
    ASSERT_TRUE(g.RunUntil([&] { return tutorial.canTap; }));
    if (away) {
      g.world.NotifyForeground(true);
      g.world.NotifyForeground(false);
    } else {
      ASSERT_TRUE(Control(g, kPause).Press());
    }
    ASSERT_TRUE(g.Get<PauseMenu>().isOpen());
    PressByTouch(g, kResume);
    EXPECT_FALSE(g.Get<PauseMenu>().isOpen());
    ASSERT_NE(g.world.Find("Tutorial"), nullptr) << "the resume press did not end the tutorial";
    EXPECT_EQ(tutorial.state, 2);
    EXPECT_EQ(g.platform.store().GetInt("tut", 1), 1);
    EXPECT_FALSE(g.slime().isInteractive) << "still held for the tap";
    g.Tap();
    EXPECT_EQ(g.world.Find("Tutorial"), nullptr);
    EXPECT_EQ(g.platform.store().GetInt("tut", 1), 0);
    EXPECT_TRUE(g.slime().isInteractive) << "the tap lets the slime go";
  }
}

TEST(PauseMenu, SettingsAreStoredSwitchTheVolumeAndThePicturesAndAreReadBack) {
  GameFixture g;
  g.Frames(1);
  auto& menu = g.Get<PauseMenu>();
  const UiImage& soundIcon = *g.world.Find("PauseMenu/PauseMenuUI/Card/SoundButton/Icon")->Get<UiImage>();
  const UiImage& vibrationIcon = *g.world.Find("PauseMenu/PauseMenuUI/Card/VibrationButton/Icon")->Get<UiImage>();
  EXPECT_EQ(g.platform.listenerVolume(), 2.0f);
  EXPECT_EQ(soundIcon.picture.name, "soundOn");
  Control(g, kPause).Press();
  g.platform.ClearEvents();

  Control(g, "PauseMenu/PauseMenuUI/Card/SoundButton").Press();
  EXPECT_EQ(g.platform.listenerVolume(), 0.0f);
  EXPECT_EQ(g.platform.store().GetInt("soundOn", -5), 0);
  EXPECT_EQ(soundIcon.picture.name, "soundOff");
  menu.audioPress();
  EXPECT_EQ(g.platform.listenerVolume(), 2.0f);
  EXPECT_EQ(g.platform.store().GetInt("soundOn", -5), 1);
  menu.audioPress();

  // Off: no pulse. On again: the 2 ms pulse says so.
  Control(g, "PauseMenu/PauseMenuUI/Card/VibrationButton").Press();
  EXPECT_TRUE(g.platform.EventsOf("vibrate").empty());
  EXPECT_FALSE(Vibration::vibrateEnabled);
  EXPECT_EQ(g.platform.store().GetInt("vibrationOn", -5), 0);
  EXPECT_EQ(vibrationIcon.picture.name, "vibrationOff");
  menu.vibratePress();
  ASSERT_EQ(g.platform.EventsOf("vibrate").size(), 1u);
  EXPECT_EQ(g.platform.EventsOf("vibrate")[0].ms, 2);
  menu.vibratePress();

  Control(g, "PauseMenu/PauseMenuUI/Card/RatingButton").Press();
  ASSERT_EQ(g.platform.EventsOf("url").size(), 1u);
  EXPECT_EQ(g.platform.EventsOf("url")[0].text, build_settings::storeUrl);

  // The next load of the scene reads both back: sound off, vibration off.
  g.world.LoadSceneNow(kGameScene);
  g.Frames(1);
  auto& reloaded = g.Get<PauseMenu>();
  EXPECT_FALSE(reloaded.soundOn);
  EXPECT_FALSE(reloaded.vibrationOn);
  EXPECT_EQ(g.platform.listenerVolume(), 0.0f);
  EXPECT_EQ(reloaded.audioImage->picture.name, "soundOff");
  EXPECT_EQ(reloaded.vibrationImage->picture.name, "vibrationOff");
  Vibration::setEnable(true);
}

// Two panels: the glow stays off until both have closed, and a panel that goes with its scene
// is counted out.
TEST(InterfaceBloom, TheGlowComesBackOnlyWhenTheLastPanelCloses) {
  GameFixture g;
  // A glowing colour, so the camera has a bloom to switch.
  g.platform.store().SetInt("Color", 10);
  ASSERT_TRUE(g.world.LoadSceneNow(kGameScene));
  g.Frames(1);
  const int before = InterfaceBloom::uiCount;
  ASSERT_EQ(before, 0);
  ASSERT_NE(g.world.mainCamera()->gameObject().Get<Bloom>(), nullptr);
  Bloom& bloom = *g.world.mainCamera()->gameObject().Get<Bloom>();
  auto& other = g.world.Create("OtherPanel");
  other.SetActive(false);
  other.Add<InterfaceBloom>();

  Control(g, kPause).Press();
  EXPECT_EQ(InterfaceBloom::uiCount, 1);
  EXPECT_FALSE(bloom.enabled());
  other.SetActive(true);
  EXPECT_EQ(InterfaceBloom::uiCount, 2);
  Control(g, kResume).Press();
  EXPECT_EQ(InterfaceBloom::uiCount, 1);
  EXPECT_FALSE(bloom.enabled());
  other.SetActive(false);
  EXPECT_EQ(InterfaceBloom::uiCount, 0);
  EXPECT_TRUE(bloom.enabled());

  Control(g, kPause).Press();
  g.world.LoadSceneNow(kGameScene);
  EXPECT_EQ(InterfaceBloom::uiCount, 0) << "the open panel was counted out with its scene";
}

// What keeps a phone's screen lit: a run in play, not the pause menu, a dead slime or another
// scene.
TEST(PauseMenu, ARunIsInPlayOnlyWhileTheSlimeIsFreeAndAlive) {
  GameFixture g;
  g.Frames(30);
  EXPECT_TRUE(RunInPlay()) << "hanging, ready to be pulled";
  Control(g, kPause).Press();
  EXPECT_FALSE(RunInPlay()) << "paused";
  Control(g, kResume).Press();
  g.DragAndRelease({0, -2});
  ASSERT_TRUE(g.slime().launch);
  EXPECT_TRUE(RunInPlay()) << "flying";
  // Taps until one falls between two rows: a miss.
  ASSERT_TRUE(g.RunUntil([&] { return g.slime().death || (g.Tap(), false); }, 200));
  EXPECT_FALSE(RunInPlay()) << "dead";
  g.world.LoadSceneNow(kShopScene);
  EXPECT_FALSE(RunInPlay()) << "in the shop";
  g.world.LoadSceneNow(kGameScene);
  g.Frames(1);
  EXPECT_TRUE(RunInPlay()) << "the next run";
}

}  // namespace
}  // namespace gloop
