// Timed sequences: when a wait resumes, sequences side by side, and their end with their object.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/headless/HeadlessPlatform.h"

namespace gloop {
namespace {

// Sets a flag when the sequence that holds it is torn down, resumed to its end or not.
struct Alive {
  bool* flag;
  explicit Alive(bool* f) : flag(f) { *flag = true; }
  ~Alive() { *flag = false; }
};

class Waiter : public Component {
 public:
  GLOOP_COMPONENT(Waiter)
  float seconds = 0;
  int resumedFrame = -1;
  std::vector<int> lapFrames;

  Sequence WaitOnce() {
    co_await WaitSeconds{seconds};
    resumedFrame = static_cast<int>(world().time().frameCount);
  }
  // Counts its own laps in a local, so two of them side by side must not mix.
  Sequence Laps(float every, int* out) {
    int mine = 0;
    for (;;) {
      co_await WaitSeconds{every};
      *out = ++mine;
    }
  }
  Sequence EveryFrame() {
    for (;;) {
      lapFrames.push_back(static_cast<int>(world().time().frameCount));
      co_await NextFrame{};
    }
  }
  // Notes each frame it runs in, outside the component, which may be gone when it is read.
  Sequence Tracked(bool* holdingOut, std::vector<int>* frames, size_t stopAtLap = 0) {
    Alive alive(holdingOut);
    for (;;) {
      frames->push_back(static_cast<int>(world().time().frameCount));
      if (frames->size() == stopAtLap) StopAllSequences();
      co_await NextFrame{};
    }
  }
};

class SequenceTest : public ::testing::Test {
 protected:
  Waiter& Make(const std::string& name) {
    world.BeginBuild();
    auto& w = world.Create(name).Add<Waiter>();
    world.EndBuild();
    return w;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame();
  }
  HeadlessPlatform platform{1.0f / 60};
  World world{platform};
};

// A wait of N seconds resumes in the first frame whose game time reaches its start plus N.
TEST_F(SequenceTest, WaitResumesInTheFirstFrameThatReachesIt) {
  struct Case {
    float frameSeconds;
    int startFrame;  // 0: before the first frame
    float seconds;
    int resumesIn;
  };
  const Case cases[] = {
      {1.0f / 60, 0, 0.1f, 6},    // exactly on frame 6's time
      {1.0f / 60, 3, 0.1f, 9},    // started at 0.05 s, resumes at 0.15 s
      {1.0f / 60, 0, 0.4f, 24},   // the freeze of a missed catch
      {1.0f / 60, 2, 0.0f, 3},    // a zero wait still never resumes in its own frame
      {1.0f / 60, 2, 0.001f, 3},  // shorter than a frame
      {0.1f, 0, 0.25f, 3},        // a long frame overshoots
      {0.1f, 1, 1.0f, 11},
  };
  for (const Case& c : cases) {
    HeadlessPlatform headless(c.frameSeconds);
    World w(headless);
    w.BeginBuild();
    auto& waiter = w.Create("W").Add<Waiter>();
    w.EndBuild();
    waiter.seconds = c.seconds;
    for (int f = 1; f <= c.startFrame; ++f) w.Frame();
    waiter.StartSequence(waiter.WaitOnce());
    EXPECT_EQ(waiter.resumedFrame, -1) << "a wait never resumes where it began";
    for (int f = 0; f < 40 && waiter.resumedFrame < 0; ++f) w.Frame();
    EXPECT_EQ(waiter.resumedFrame, c.resumesIn)
        << c.seconds << " s from frame " << c.startFrame << " at " << c.frameSeconds << " s a frame";
    EXPECT_EQ(w.runningSequences(), 0u) << "a finished sequence is gone";
  }
}

TEST_F(SequenceTest, NextFrameResumesOncePerFrame) {
  Waiter& w = Make("W");
  Frames(2);
  w.StartSequence(w.EveryFrame());
  Frames(3);
  EXPECT_EQ(w.lapFrames, (std::vector<int>{2, 3, 4, 5}));
}

TEST_F(SequenceTest, SequencesSideBySideKeepTheirOwnState) {
  Waiter& a = Make("A");
  Waiter& b = Make("B");
  int fast = 0, slow = 0, other = 0;
  a.StartSequence(a.Laps(0.1f, &fast));
  a.StartSequence(a.Laps(0.5f, &slow));
  b.StartSequence(b.Laps(0.2f, &other));
  EXPECT_EQ(world.runningSequences(), 3u);
  Frames(60);  // one second
  EXPECT_EQ(fast, 10);
  EXPECT_EQ(slow, 2);
  EXPECT_EQ(other, 5);

  a.StopAllSequences();  // ends A's two, leaves B's
  EXPECT_EQ(world.runningSequences(), 1u);
  Frames(12);
  EXPECT_EQ(fast, 10);
  EXPECT_EQ(slow, 2);
  EXPECT_EQ(other, 6);
}

// The end of an object, by destruction or by a scene load, ends its sequences without
// resuming them; their locals are torn down and none is left counted. Once destruction is asked
// for, the doomed object's sequences no longer resume, as its steps no longer run.
TEST_F(SequenceTest, SequencesEndWithTheirObject) {
  enum class End { Destroy, DestroyParent, RemoveComponent, DelayedDestroy, SceneLoad };
  struct Case {
    End end;
    const char* name;
    bool resumesInLastFrame;
  };
  const Case cases[] = {
      {End::Destroy, "destroy", false},
      {End::DestroyParent, "destroy parent", false},
      {End::RemoveComponent, "remove component", false},
      {End::DelayedDestroy, "delayed destroy due this frame", true},
      {End::SceneLoad, "scene load", true},
  };
  for (const Case& c : cases) {
    HeadlessPlatform headless(1.0f / 60);
    World w(headless);
    Waiter* waiter = nullptr;
    GameObject* parent = nullptr;
    w.scenes().Register(0, "Old", [&](World& sw) {
      parent = &sw.Create("P");
      waiter = &sw.Create("W", parent).Add<Waiter>();
    });
    w.scenes().Register(1, "New", [](World& sw) { sw.Create("Other"); });
    ASSERT_TRUE(w.LoadSceneNow(0));
    bool holding = false;
    std::vector<int> laps;
    waiter->StartSequence(waiter->Tracked(&holding, &laps));
    w.Frame();
    ASSERT_TRUE(holding);
    ASSERT_EQ(w.runningSequences(), 1u);
    switch (c.end) {
      case End::Destroy:
        w.Destroy(waiter->gameObject());
        break;
      case End::DestroyParent:
        w.Destroy(*parent);
        break;
      case End::RemoveComponent:
        w.Destroy(*waiter);
        break;
      case End::DelayedDestroy:
        w.Destroy(waiter->gameObject(), 0.01f);
        break;
      case End::SceneLoad:
        w.LoadScene(1);
        break;
    }
    w.Frame();
    EXPECT_FALSE(holding) << c.name << ": the sequence's locals are torn down";
    EXPECT_EQ(w.runningSequences(), 0u) << c.name;
    EXPECT_EQ(laps, c.resumesInLastFrame ? (std::vector<int>{0, 1, 2}) : (std::vector<int>{0, 1})) << c.name;
    w.Frame();
    EXPECT_EQ(laps.size(), c.resumesInLastFrame ? 3u : 2u) << c.name << ": never resumes after its end";
  }
}

// A sequence may end its own object and its own sequences; the rest of that run is dropped.
TEST_F(SequenceTest, SequenceThatStopsItselfGoesAtOnce) {
  Waiter& w = Make("W");
  bool holding = false;
  std::vector<int> laps;
  w.StartSequence(w.Tracked(&holding, &laps, /*stopAtLap=*/2));
  Frames(4);
  EXPECT_EQ(laps, (std::vector<int>{0, 1}));
  EXPECT_FALSE(holding);
  EXPECT_EQ(world.runningSequences(), 0u);
}

}  // namespace
}  // namespace gloop
