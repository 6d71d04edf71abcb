// Scene loads: requested in a frame, done at its end; the old scene goes as a whole while
// class-level state stays and single-instance pointers never dangle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Refusal.h"
#include "platform/World.h"
#include "platform/headless/HeadlessPlatform.h"

namespace gloop {
namespace {

std::vector<std::string> calls;

class Keeper : public Component, public SingleInstance<Keeper> {
 public:
  GLOOP_COMPONENT(Keeper)
  static inline int wakes = 0;  // class-level: survives every load
  int serial = 0;
  void Awake() override {
    RegisterInstance();
    serial = ++wakes;
  }
  void Update() override { calls.push_back("Keeper.Update"); }
  void LateUpdate() override { calls.push_back("Keeper.LateUpdate"); }
  void OnDisable() override { calls.push_back("Keeper.OnDisable"); }
  void OnDestroy() override { calls.push_back("Keeper.OnDestroy"); }
};

// Reaches the keeper from its own last routines, as the game's components reach each other.
class Reader : public Component {
 public:
  GLOOP_COMPONENT(Reader)
  void Start() override { calls.push_back("Reader.Start"); }
  void OnDisable() override { calls.push_back("Reader.OnDisable"); }
  void OnDestroy() override {
    calls.push_back(Keeper::instance ? "Reader saw keeper " + std::to_string(Keeper::instance->serial)
                                     : "Reader saw no keeper");
  }
};

class SceneLoadTest : public ::testing::Test {
 protected:
  SceneLoadTest() {
    calls.clear();
    // Scene 0: the keeper is built before the reader, so it would already be gone when the
    // reader's destroy routine runs, were the scene not torn down as a whole.
    world.scenes().Register(0, "Keep", [](World& w) {
      w.Create("Keeper").Add<Keeper>();
      w.Create("Reader").Add<Reader>();
      w.Create("Box", &w.Create("Shelf"));
    });
    world.scenes().Register(1, "Empty", [](World& w) { w.Create("Floor").Add<Reader>(); });
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (GameObject* o : world.objects()) out.push_back(o->name());
    return out;
  }
  HeadlessPlatform platform{1.0f / 60};
  World world{platform};
};

TEST_F(SceneLoadTest, LoadAskedInAFrameHappensAtItsEnd) {
  ASSERT_TRUE(world.LoadSceneNow(0));
  world.Frame();
  calls.clear();

  class Asker : public Component {
   public:
    GLOOP_COMPONENT(Asker)
    void Update() override { world().LoadScene(1); }
  };
  world.Create("Asker").Add<Asker>();
  const std::string seen = "Reader saw keeper " + std::to_string(Keeper::instance->serial);
  world.Frame();  // the asker starts and asks in its first step
  // The old scene finishes the frame, then goes: disable routines, then destroy routines; the
  // new scene is built and started before the next frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"Keeper.Update", "Keeper.LateUpdate", "Keeper.OnDisable",
                                             "Reader.OnDisable", "Keeper.OnDestroy", seen, "Reader.Start"}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Floor"}));
  EXPECT_EQ(world.activeScene(), 1);
  EXPECT_EQ(world.Find("Shelf/Box"), nullptr);
  auto loads = platform.EventsOf("scene");
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[1].scene, 1);
  EXPECT_EQ(loads[1].frame, 2);
}

TEST_F(SceneLoadTest, SingleInstanceFollowsItsComponentAcrossLoads) {
  const int before = Keeper::wakes;
  ASSERT_TRUE(world.LoadSceneNow(0));
  ASSERT_NE(Keeper::instance, nullptr);
  EXPECT_EQ(Keeper::instance->serial, before + 1);

  world.LoadScene(0);  // the same scene again: the new keeper takes the place
  world.Frame();
  ASSERT_NE(Keeper::instance, nullptr);
  EXPECT_EQ(Keeper::instance->serial, before + 2);
  EXPECT_EQ(Keeper::instance, world.Find("Keeper")->Get<Keeper>());
  EXPECT_EQ(Keeper::wakes, before + 2) << "class-level state survives the load";

  world.LoadScene(1);  // a scene without one: cleared, never left pointing at the old one
  world.Frame();
  EXPECT_EQ(Keeper::instance, nullptr);
  EXPECT_EQ(Keeper::wakes, before + 2);
}

class Impatient : public Component {
 public:
  GLOOP_COMPONENT(Impatient)
  static inline bool answer = false, lateStepRan = false;
  void Update() override { answer = world().LoadSceneNow(1); }
  void LateUpdate() override { lateStepRan = true; }
};

// Asked for by a routine in the middle of a frame, an immediate load would pull the objects
// from under the frame: it waits for the end of the frame instead.
TEST_F(SceneLoadTest, ImmediateLoadFromInsideAFrameWaitsForItsEnd) {
  ASSERT_TRUE(world.LoadSceneNow(0));
  world.Create("Impatient").Add<Impatient>();
  world.Frame();
  EXPECT_TRUE(Impatient::answer) << "the scene exists, so the load is granted";
  EXPECT_TRUE(Impatient::lateStepRan) << "the frame went on with the old scene";
  EXPECT_EQ(Names(), (std::vector<std::string>{"Floor"}));
  EXPECT_EQ(world.activeScene(), 1);
}

TEST_F(SceneLoadTest, UnknownSceneChangesNothingAndSaysSo) {
  ASSERT_TRUE(world.LoadSceneNow(0));
  std::vector<std::string> heard;
  RefusalListener listener([&](const std::string& what) { heard.push_back(what); });
  EXPECT_FALSE(world.LoadSceneNow(9));
  world.LoadScene(9);
  world.Frame();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Keeper", "Reader", "Shelf", "Box"}));
  EXPECT_EQ(world.activeScene(), 0);
  const std::string refusal = "loading scene 9, which no builder is registered for";
  EXPECT_EQ(heard, (std::vector<std::string>{refusal, refusal}));
}

// What the old scene's last routines spawn, and what it had scheduled, does not outlive it.
TEST_F(SceneLoadTest, NothingOfTheOldSceneSurvives) {
  class Litterer : public Component {
   public:
    GLOOP_COMPONENT(Litterer)
    void OnDisable() override {
      world().Spawn([](World& w) -> GameObject& { return w.Create("Litter"); }, {});
    }
  };
  world.scenes().Register(2, "Litter", [](World& w) {
    w.Create("Litterer").Add<Litterer>();
    w.Create("Later");
  });
  ASSERT_TRUE(world.LoadSceneNow(2));
  world.Destroy(*world.Find("Later"), 5);
  ASSERT_TRUE(world.LoadSceneNow(1));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Floor"}));
  for (int f = 0; f < 400; ++f) world.Frame();  // past the old delayed destruction
  EXPECT_EQ(Names(), (std::vector<std::string>{"Floor"}));
}

}  // namespace
}  // namespace gloop
