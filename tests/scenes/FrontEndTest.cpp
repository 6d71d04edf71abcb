// The way into the game: the logo, the entry prompt and the title over the game scene.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "SimRun.h"
#include "frontend/TitleControl.h"
#include "platform/Store.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "platform/headless/HeadlessPlatform.h"
#include "sim/SimRunner.h"
#include "sim/SimScript.h"
#include "scenes/Scenes.h"

namespace gloop {
namespace {

std::vector<std::string> Play(const std::string& text) { return PlaySimScript(text, RegisterGameScenes); }

// A fresh installation, played as a player would: no scene named, so it opens on the logo; the
// prompt follows by itself; a tap on the yes control; the title over the game until a drag.
TEST(FrontEnd, AFirstLaunchGoesFromTheLogoThroughThePromptToTheTitleAndPlay) {
  auto d = Play(
      "seed 3\n"
      "at 170 dump\n"
      "at 200 dump\n"
      "at 240 down 540 890\nat 242 up\n"  // the yes control, in screen pixels
      "at 300 dump\n"
      "at 360 down world 0 -4\nat 361 move world 0 -4.6\nat 362 move world 0 -5.2\nat 362 dump\n"
      "at 420 dump\n"
      "run 420\n");
  ASSERT_EQ(d.size(), 5u);
  EXPECT_TRUE(Has(d[0], "\"scene\":0,")) << "three seconds of logo";
  EXPECT_TRUE(Has(d[0], "\"LogoLoad\""));
  EXPECT_TRUE(Has(d[1], "\"scene\":1,"));
  EXPECT_TRUE(Has(d[1], "{\"frame\":180,\"kind\":\"scene\",\"index\":1}")) << d[1];
  EXPECT_TRUE(Has(d[1], "\"text\":\"Ready to get sticky?\""));
  // Yes: the confirmation, then the "Load" clip's pulse and the game scene, in that order.
  const std::string& game = d[2];
  EXPECT_TRUE(Has(game, "\"scene\":2,")) << game;
  const size_t select = game.find("\"clip\":\"selectSound\""), pulse = game.find("\"kind\":\"vibrate\",\"ms\":10}"),
               load = game.find("\"kind\":\"scene\",\"index\":2}");
  ASSERT_NE(select, std::string::npos) << game;
  ASSERT_NE(pulse, std::string::npos) << game;
  ASSERT_NE(load, std::string::npos) << game;
  EXPECT_LT(select, pulse);
  EXPECT_LT(pulse, load);
  EXPECT_TRUE(Has(game, "{\"path\":\"Title\",\"active\":true"));
  EXPECT_TRUE(Has(game, "\"hasTap\":false,\"hold\":false"));
  EXPECT_TRUE(Has(game, "\"text\":\"Gloop\""));
  // 1.2 units of pull dismisses the title in that frame, and the slime is pulled all the same.
  EXPECT_TRUE(Has(d[3], "\"hasTap\":true")) << d[3];
  EXPECT_TRUE(Has(d[3], "\"drag\":true"));
  // The exit clip has played out and removed the overlay; the veil over the course is lifted.
  EXPECT_FALSE(Has(d[4], "\"path\":\"Title")) << d[4];
  EXPECT_FALSE(Has(d[4], "\"TitleVeil\",\"active\":true"));
}

// A player who switched sound and vibration off is not greeted by either on the next launch:
// the store's switches hold from the logo on, before the game scene's pause menu reads them.
TEST(FrontEnd, StoredSwitchesHoldFromTheLogoOn) {
  auto d = Play(
      "seed 3\nstore soundOn=0\nstore vibrationOn=0\n"
      "at 1 dump\n"
      "at 240 down 540 890\nat 242 up\n"
      "at 300 dump\n"
      "run 300\n");
  ASSERT_EQ(d.size(), 2u);
  EXPECT_TRUE(Has(d[0], "{\"frame\":0,\"kind\":\"volume\",\"volume\":0}")) << d[0];
  EXPECT_TRUE(Has(d[1], "\"scene\":2,")) << "the yes was answered";
  EXPECT_FALSE(Has(d[1], "\"kind\":\"vibrate\"")) << d[1];
}

// No sends the app to the background, at the game's own request, and the prompt stays: the
// player can come back and answer yes.
TEST(FrontEnd, NoMovesTheAppToTheBackgroundAndThePromptWaits) {
  auto d = Play(
      "scene 1\n"
      "at 10 press NoButton\nat 20 dump\n"
      "at 30 press YesButton\nat 90 dump\n"
      "run 90\n");
  ASSERT_EQ(d.size(), 2u);
  EXPECT_TRUE(Has(d[0], "\"kind\":\"background\",\"by\":\"game\"}")) << d[0];
  EXPECT_TRUE(Has(d[0], "\"clip\":\"pressSound\"")) << "the press is heard";
  EXPECT_TRUE(Has(d[0], "\"scene\":1,"));
  EXPECT_TRUE(Has(d[1], "\"scene\":2,")) << d[1];
}

// The title's edge: the finger must go more than 1 world unit from where it was first seen.
TEST(FrontEnd, TheTitleGoesOnlyOnceTheFingerIsMoreThanOneUnitFromItsAnchor) {
  struct Case {
    const char* what;
    std::vector<float> xs;  // finger 0's x each frame at y = -1; NaN: lifted that frame
    bool dismissed;
  };
  const float up = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"0.99 stays", {0, 0.99f, 0.99f}, false},
      {"1.01 goes", {0, 1.01f}, true},
      {"a slow drag counts from the anchor", {0, 0.3f, 0.6f, 0.9f, 1.2f}, true},
      {"a tap held in place stays", std::vector<float>(90, 0.2f), false},
      {"a lifted finger leaves nothing: the next is anchored afresh", {0, 0.7f, up, 0.7f, 1.4f}, false},
      {"back and forth within the unit stays", {0, 0.9f, -0.05f, 0.9f}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::GameFixture g;
    auto& title = g.Get<TitleControl>();
    g.world.Frame();
    for (float x : c.xs) {
      if (std::isnan(x))
        g.Release();
      else
        g.TouchWorld(x, -1);
      g.world.Frame();
    }
    EXPECT_EQ(title.hasTap, c.dismissed);
  }
}

TEST(FrontEnd, TheTitleShowsTheStoredBestScoreAloneAndLeavesAtTheEndOfItsExit) {
  testing::GameFixture g;
  EXPECT_EQ(g.world.Find("Title/Best/Number")->Get<UiLabel>()->text, "0") << "nothing stored yet";
  EXPECT_FALSE(g.world.Find("Title/Last")->activeSelf()) << "no run has ended yet";
  g.world.store().SetInt("HS", 42);
  ASSERT_TRUE(g.world.LoadSceneNow(kGameScene));
  EXPECT_EQ(g.world.Find("Title/Best/Number")->Get<UiLabel>()->text, "42");
  // The top bar's best score would say it twice: it waits for the title to go.
  EXPECT_FALSE(g.world.Find("HighScore")->activeSelf());

  g.TouchWorld(0, -1);
  g.world.Frame();
  g.TouchWorld(0, -2.5f);
  g.world.Frame();
  ASSERT_TRUE(g.world.Find("Title")->Get<TitleControl>()->hasTap);
  // Gone once its exit clip has played out (0.5 s), and not before; the logo has faded with the
  // name by then.
  g.Frames(25);
  EXPECT_NE(g.world.Find("Title"), nullptr);
  EXPECT_EQ(g.world.Find("Title/Logo")->Get<UiImage>()->color.a, 0);
  EXPECT_EQ(g.world.Find("Title/Name")->Get<UiLabel>()->color.a, 0);
  g.Frames(10);
  EXPECT_EQ(g.world.Find("Title"), nullptr);
  EXPECT_TRUE(g.world.Find("HighScore")->activeSelf());
  EXPECT_EQ(g.world.Find("HighScore")->Get<UiLabel>()->text, "High Score: 42");
}

// A run's end is shown on the next title, beside the best: every way out of a run stores it.
TEST(FrontEnd, TheNextTitleShowsTheLastRunsScoreBesideTheBest) {
  auto d = Play(std::string("seed 1\nscene 2\nstore HS=9 tut=0\n") + kMissInTheFirstFlight + "at 400 dump\nrun 400\n");
  ASSERT_EQ(d.size(), 1u);
  EXPECT_TRUE(Has(d[0], "\"Last\":0")) << d[0].substr(0, 300);
  EXPECT_TRUE(Has(d[0], "{\"path\":\"Title/Last\",\"active\":true"));
  EXPECT_TRUE(Has(d[0], "{\"path\":\"Title/Last/Number\",\"active\":true,\"position\":[0,0,0],\"scale\":[1,1,1],"
                        "\"components\":{\"UiRect\":{},\"UiLabel\":{\"text\":\"0\"}}}"));
  EXPECT_TRUE(Has(d[0], "\"UiLabel\":{\"text\":\"9\"}")) << "the best beside it";
}

// Every control answers its press by ear: the common tick, or the sound its action has of its
// own (the prompt's yes, the shop's back control).
TEST(FrontEnd, EveryControlAnswersItsPressWithASound) {
  struct Case {
    const char* setup;  // the first scene and what comes before the press, at frame 20
    const char* control;
    const char* clip;
  };
  const Case cases[] = {
      {"scene 1\n", "NoButton", "pressSound"},
      {"scene 1\n", "YesButton", "selectSound"},
      {"scene 2\nstore tut=0\n", "PauseButton", "pressSound"},
      {"scene 2\nstore tut=0\nat 10 press PauseButton\n", "ResumeButton", "pressSound"},
      {"scene 2\nstore tut=0\nat 10 press PauseButton\n", "SoundButton", "pressSound"},
      {"scene 2\nstore tut=0\nat 10 press PauseButton\n", "VibrationButton", "pressSound"},
      {"scene 2\nstore tut=0\nat 10 press PauseButton\n", "RatingButton", "pressSound"},
      {"scene 2\nstore tut=0\nat 10 press PauseButton\n", "PauseMenuUI", "pressSound"},
      {"scene 2\nstore tut=0\n", "Shop", "pressSound"},
      {"scene 3\n", "Back", "backButtonSound"},
      {"scene 3\nstore Gems=500\nat 10 press Item1\n", "No", "pressSound"},
      {"scene 3\nstore Gems=500\nat 10 press Item1\n", "Yes", "pressSound"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    auto d = Play(std::string(c.setup) + "at 19 dump\nat 20 press " + c.control + "\nat 20 dump\nrun 20\n");
    ASSERT_EQ(d.size(), 2u);
    // What the press does at the start of frame 20 is recorded with the frame before it.
    const std::string heard = std::string("{\"frame\":19,\"kind\":\"sound\",\"clip\":\"") + c.clip + "\"";
    EXPECT_EQ(Count(d[1], heard), 1) << d[1].substr(0, 600);
  }
}

// The throw is heard as the finger lets go.
TEST(FrontEnd, TheLaunchIsHeard) {
  auto d = Play(
      "scene 2\nstore tut=0\n"
      "at 31 down world 0 -4\nat 32 move world 0 -5\nat 33 move world 0 -6\nat 34 move world 0 -6.5\nat 35 up\n"
      "at 34 dump\nat 35 dump\nrun 35\n");
  ASSERT_EQ(d.size(), 2u);
  EXPECT_FALSE(Has(d[0], "throwSound"));
  EXPECT_TRUE(Has(d[1], "\"launch\":true")) << "the pull was long enough";
  EXPECT_TRUE(Has(d[1], "{\"frame\":35,\"kind\":\"sound\",\"clip\":\"throwSound\",\"player\":\"ThrowSound\"")) << d[1].substr(0, 500);
  EXPECT_FALSE(Has(d[1], "\"kind\":\"vibrate\"")) << "no pulse of its own";
}

}  // namespace
}  // namespace gloop

namespace gloop {
namespace {

// A store that keeps nothing, for the reason a test gives it.
class NotKeepingStore : public MemoryStore {
 public:
  explicit NotKeepingStore(StoreKeeping why) : why_(why) {}
  StoreKeeping Keeping() const override { return why_; }

 private:
  StoreKeeping why_;
};

std::string NoticeText(World& world) {
  std::string text;
  for (const char* line : {"StoreNotice/Line1", "StoreNotice/Line2"}) {
    GameObject* o = world.Find(line);
    if (o == nullptr || !o->activeInHierarchy()) return "";
    text += (text.empty() ? "" : " ") + o->Get<UiLabel>()->text;
  }
  return text;
}

TEST(StoreNoticeTest, EveryScenesSaysWhenProgressIsNotKept) {
  struct Case {
    StoreKeeping why;
    std::string says;  // empty: no notice
  };
  const Case cases[] = {{StoreKeeping::kept, ""},
                        {StoreKeeping::heldElsewhere, "Gloop is already open: progress here will not be saved"},
                        {StoreKeeping::unsaved, "Progress cannot be saved: it lasts only while Gloop is open"}};
  for (const Case& c : cases) {
    HeadlessPlatform platform(1.0f / 60.0f, std::make_unique<NotKeepingStore>(c.why));
    World world(platform, 3);
    RegisterGameScenes(world.scenes());
    for (int scene : {kLogoScene, kEntryPromptScene, kGameScene, kShopScene}) {
      ASSERT_TRUE(world.LoadSceneNow(scene));
      world.Frame();
      EXPECT_EQ(NoticeText(world), c.says) << "scene " << scene;
      EXPECT_EQ(world.Find("StoreNotice") != nullptr, !c.says.empty()) << "scene " << scene;
    }
  }
}

// A save that fails while a scene plays is said in that scene at the next frame, once, and the
// notice goes when saving works again. The store's own writer thread meets the failure; the
// scene hears of it on the game's thread.
TEST(StoreNoticeTest, ASaveThatFailsMidSceneIsSaidInThatScene) {
  char tmpl[] = "/tmp/gloop-notice-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string root = tmpl, folder = root + "/data", away = root + "/away";
  auto owned = std::make_unique<FileStore>(folder, nullptr);
  FileStore& store = *owned;
  store.SetInt("tut", 0);
  ASSERT_TRUE(store.Flush());
  HeadlessPlatform platform(1.0f / 60.0f, std::move(owned));
  World world(platform, 3);
  RegisterGameScenes(world.scenes());
  ASSERT_TRUE(world.LoadSceneNow(kGameScene));
  for (int i = 0; i < 10; ++i) world.Frame();
  EXPECT_EQ(NoticeText(world), "");

  auto notices = [&world] {
    int n = 0;
    for (const GameObject* o : world.objects()) n += o->name() == "StoreNotice" && !o->destroyed();
    return n;
  };
  // The folder goes from under the store: the next commit cannot make its temporary file.
  ASSERT_EQ(std::rename(folder.c_str(), away.c_str()), 0);
  store.SetInt("Gems", 5);
  ASSERT_FALSE(store.Flush());
  world.Frame();
  EXPECT_EQ(world.activeScene(), kGameScene);
  EXPECT_EQ(NoticeText(world), "Progress cannot be saved: it lasts only while Gloop is open");
  for (int i = 0; i < 5; ++i) world.Frame();
  EXPECT_EQ(notices(), 1);

  ASSERT_EQ(std::rename(away.c_str(), folder.c_str()), 0);
  store.SetInt("Gems", 6);
  ASSERT_TRUE(store.Flush());
  world.Frame();
  world.Frame();
  EXPECT_EQ(notices(), 0) << "saving again: the notice goes";
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace gloop
