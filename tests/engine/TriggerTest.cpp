// Trigger volumes: one entry per entry, swept between tests, warps, switched-off colliders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/World.h"
#include "platform/headless/HeadlessPlatform.h"

namespace gloop {
namespace {

class Counter : public Component {
 public:
  GLOOP_COMPONENT(Counter)
  std::vector<std::string> entered;
  void OnTriggerEnter2D(Collider2D& other) override { entered.push_back(other.gameObject().name()); }
};

// One fixed step and one trigger test a frame: positions set between frames are what the
// next test sees.
class TriggerTest : public ::testing::Test {
 protected:
  TriggerTest() {
    world.BeginBuild();
    mover = &world.Create("Mover");
    moverCounter = &mover->Add<Counter>();
    world.EndBuild();
  }
  CircleCollider2D& MoverCircle(float radius = 0.25f) {
    auto& c = mover->Add<CircleCollider2D>();
    c.radius = radius;
    return c;
  }
  GameObject& Volume(const std::string& name, Vec3 at, Vec2 boxSize) {
    auto& v = world.Create(name);
    v.localPosition = at;
    auto& box = v.Add<BoxCollider2D>();
    box.isTrigger = true;
    box.size = boxSize;
    v.Add<Counter>();
    return v;
  }
  void StepTo(Vec3 p) {
    mover->localPosition = p;
    world.Frame();
  }
  HeadlessPlatform platform{0.02f};
  World world{platform};
  GameObject* mover = nullptr;
  Counter* moverCounter = nullptr;
};

TEST_F(TriggerTest, EntryIsReportedOncePerEntryOnBothObjects) {
  MoverCircle();
  auto& ring = Volume("Ring", {0, 0, 0}, {2, 2});
  StepTo({-3, 0, 0});
  for (float x : {-1.0f, -0.5f, 0.0f, 0.5f}) StepTo({x, 0, 0});  // in, and staying in
  EXPECT_EQ(moverCounter->entered, (std::vector<std::string>{"Ring"}));
  EXPECT_EQ(ring.Get<Counter>()->entered, (std::vector<std::string>{"Mover"}));
  StepTo({3, 0, 0});  // out
  StepTo({0, 0, 0});  // and in again
  EXPECT_EQ(moverCounter->entered, (std::vector<std::string>{"Ring", "Ring"}));
}

// Whatever passes through a volume between two tests has entered it, whatever the shapes.
TEST_F(TriggerTest, FastColliderPassingThroughAThinVolumeEntersIt) {
  struct Case {
    const char* name;
    bool moverIsBox;
    bool volumeIsCircle;
    Vec3 from, to;
    bool enters;
  };
  const Case cases[] = {
      {"circle through a thin box", false, false, {-5, 0, 0}, {5, 0, 0}, true},
      {"circle diagonally through a thin box", false, false, {-5, -4, 0}, {5, 4, 0}, true},
      {"circle passing beside a thin box", false, false, {-5, 2, 0}, {5, 2, 0}, false},
      {"circle grazing the end of a box", false, false, {-5, 1.2f, 0}, {5, 1.2f, 0}, true},
      {"box through a thin box", true, false, {-5, 0, 0}, {5, 0, 0}, true},
      {"circle through a small circle", false, true, {0, -5, 0}, {0, 5, 0}, true},
      {"box through a small circle", true, true, {0, -5, 0}, {0, 5, 0}, true},
      {"box passing beside a small circle", true, true, {1, -5, 0}, {1, 5, 0}, false},
  };
  for (const Case& c : cases) {
    HeadlessPlatform headless(0.02f);
    World w(headless);
    w.BeginBuild();
    auto& m = w.Create("Mover");
    m.localPosition = c.from;
    auto& counter = m.Add<Counter>();
    if (c.moverIsBox)
      m.Add<BoxCollider2D>().size = {0.5f, 0.5f};
    else
      m.Add<CircleCollider2D>().radius = 0.25f;
    auto& v = w.Create("Volume");
    if (c.volumeIsCircle) {
      auto& circle = v.Add<CircleCollider2D>();
      circle.radius = 0.1f;
      circle.isTrigger = true;
    } else {
      auto& box = v.Add<BoxCollider2D>();
      box.size = {0.1f, 2};  // spans y in -1..1
      box.isTrigger = true;
    }
    w.EndBuild();
    w.Frame();
    m.localPosition = c.to;
    w.Frame();
    EXPECT_EQ(counter.entered.size(), c.enters ? 1u : 0u) << c.name;
  }
}

// A jump over a volume enters it unless the jump is declared a warp; motion after the warp is
// still swept.
TEST_F(TriggerTest, WarpMakesAJumpEnterNothing) {
  class Jumper : public Component {
   public:
    GLOOP_COMPONENT(Jumper)
    bool warp = false;
    float thenMoveTo = 0;
    void Update() override {
      if (world().time().frameCount != 2) return;
      gameObject().localPosition.x = -2;  // the jump, across the volume at x = -3
      if (warp) world().WarpColliders(gameObject());
      // A later step of the same frame moves it again: through the volume at x = 0 or not.
      gameObject().localPosition.x = thenMoveTo;
    }
  };
  struct Case {
    const char* name;
    bool warp;
    float thenMoveTo;
    std::vector<std::string> entered;
  };
  const Case cases[] = {
      {"plain jump", false, -2, {"Far"}},
      {"warped jump", true, -2, {}},
      {"warped jump, then a real move", true, 2, {"Near"}},
  };
  for (const Case& c : cases) {
    HeadlessPlatform headless(0.02f);
    World w(headless);
    w.BeginBuild();
    auto& m = w.Create("Mover");
    m.localPosition = {-5, 0, 0};
    auto& counter = m.Add<Counter>();
    m.Add<CircleCollider2D>().radius = 0.25f;
    auto& jumper = m.Add<Jumper>();
    jumper.warp = c.warp;
    jumper.thenMoveTo = c.thenMoveTo;
    for (auto [name, x] : {std::pair{"Far", -3.0f}, std::pair{"Near", 0.0f}}) {
      auto& v = w.Create(name);
      v.localPosition = {x, 0, 0};
      auto& box = v.Add<BoxCollider2D>();
      box.size = {0.1f, 2};
      box.isTrigger = true;
    }
    w.EndBuild();
    for (int f = 0; f < 4; ++f) w.Frame();
    EXPECT_EQ(counter.entered, c.entered) << c.name;
  }
}

TEST_F(TriggerTest, SwitchedOffCollidersEnterNothing) {
  auto& circle = MoverCircle();
  auto& gate = Volume("Gate", {0, 0, 0}, {0.1f, 2});
  StepTo({-5, 0, 0});

  circle.SetEnabled(false);
  StepTo({5, 0, 0});
  StepTo({-5, 0, 0});
  circle.SetEnabled(true);  // switched on again: its next sweep starts where it stands
  StepTo({-4, 0, 0});
  EXPECT_TRUE(moverCounter->entered.empty());

  gate.Get<BoxCollider2D>()->SetEnabled(false);
  StepTo({5, 0, 0});
  EXPECT_TRUE(moverCounter->entered.empty()) << "a switched-off volume";
  gate.Get<BoxCollider2D>()->SetEnabled(true);
  StepTo({4, 0, 0});

  gate.SetActive(false);
  StepTo({-5, 0, 0});
  EXPECT_TRUE(moverCounter->entered.empty()) << "a volume on an inactive object";
  gate.SetActive(true);
  StepTo({5, 0, 0});
  EXPECT_EQ(moverCounter->entered, (std::vector<std::string>{"Gate"})) << "on again, it is entered";
}

// A pellet taken by the first of two colliders in a test is not entered by the second.
TEST_F(TriggerTest, VolumeDestroyedByAnEntryIsNotEnteredAgainInTheSameTest) {
  class Pellet : public Component {
   public:
    GLOOP_COMPONENT(Pellet)
    int* eaten = nullptr;
    void OnTriggerEnter2D(Collider2D&) override {
      ++*eaten;
      world().Destroy(gameObject());
    }
  };
  MoverCircle();
  auto& second = world.Create("Second");
  second.Add<CircleCollider2D>().radius = 0.25f;
  auto& secondCounter = second.Add<Counter>();
  int eaten = 0;
  Volume("Pellet", {0, 0, 0}, {1, 1}).Add<Pellet>().eaten = &eaten;
  world.Frame();  // starts them all: no entry reaches a component before its start
  EXPECT_EQ(eaten, 0);
  world.Frame();
  EXPECT_EQ(eaten, 1);
  EXPECT_EQ(moverCounter->entered, (std::vector<std::string>{"Pellet"}));
  EXPECT_TRUE(secondCounter.entered.empty());
  EXPECT_EQ(world.Find("Pellet"), nullptr);
}

}  // namespace
}  // namespace gloop
