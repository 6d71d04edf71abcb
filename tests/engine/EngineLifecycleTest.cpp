// The order in which the world calls components: scene load, the frame's phases, activation,
// destruction and objects spawned mid-frame. A probe records every call with its frame.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Animation.h"
#include "platform/GameObject.h"
#include "platform/Particles.h"
#include "platform/Physics.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "platform/headless/HeadlessPlatform.h"

namespace gloop {
namespace {

struct CallLog {
  struct Call {
    int64_t frame;
    std::string what;  // "A.Update"
  };
  std::vector<Call> calls;
  void Add(const World& w, std::string what) { calls.push_back({w.time().frameCount, std::move(what)}); }
  std::vector<std::string> InFrame(int64_t frame) const {
    std::vector<std::string> out;
    for (const auto& c : calls)
      if (c.frame == frame) out.push_back(c.what);
    return out;
  }
  std::vector<std::string> All() const {
    std::vector<std::string> out;
    for (const auto& c : calls) out.push_back(c.what);
    return out;
  }
};

// Draws nothing, but notes when the frame is drawn.
class ProbePlatform : public HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  CallLog* log = nullptr;
  void Present(World& w) override {
    if (log) log->Add(w, "Present");
  }
};

class Probe : public Component {
 public:
  GLOOP_COMPONENT(Probe)
  Probe(CallLog& log, std::string label) : log_(log), label_(std::move(label)) {}
  std::function<void(Probe&)> onStart, onUpdate, onFixed;
  bool runSequence = false;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override {
    Note("Start");
    if (runSequence) StartSequence(EveryFrame());
    if (onStart) onStart(*this);
  }
  void FixedUpdate() override {
    Note("FixedUpdate");
    if (onFixed) onFixed(*this);
  }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnTriggerEnter2D(Collider2D& other) override { Note("Enter(" + other.gameObject().name() + ")"); }
  void Note(const std::string& what) { log_.Add(world(), label_ + "." + what); }

 private:
  Sequence EveryFrame() {
    for (;;) {
      Note("Sequence");
      co_await NextFrame{};
    }
  }
  CallLog& log_;
  std::string label_;
};

class LifecycleTest : public ::testing::Test {
 protected:
  LifecycleTest() { platform.log = &log; }
  Probe& AddProbe(GameObject& o, std::string label = {}) {
    return o.Add<Probe>(log, label.empty() ? o.name() : std::move(label));
  }
  void LoadScene(std::function<void(World&)> build) {
    world.scenes().Register(0, "Probe", std::move(build));
    world.scenes().pictures().Add("dot", {});  // an emitter's own picture
    ASSERT_TRUE(world.LoadSceneNow(0));
  }
  Template ProbeTemplate(std::string name) {
    return [this, name](World& w) -> GameObject& {
      auto& o = w.Create(name);
      AddProbe(o);
      return o;
    };
  }
  using Calls = std::vector<std::string>;

  CallLog log;
  ProbePlatform platform{1.0f / 60};
  World world{platform};
};

// One scene exercises every phase: two colliders overlapping from the start (their entry comes
// with the first fixed step, in frame 2), a button pressed across frames 1-2, a sequence, an
// animator event every frame, an object spawned in frame 1 and one destroyed in frame 2.
TEST_F(LifecycleTest, SceneLoadAndFramesRunEveryPhaseInOrder) {
  GameObject* doomed = nullptr;
  LoadScene([&](World& w) {
    auto& a = w.Create("A");
    auto& probeA = AddProbe(a);
    probeA.runSequence = true;
    probeA.onUpdate = [&](Probe& p) {
      if (p.world().time().frameCount == 1) p.world().Spawn(ProbeTemplate("S"), {5, 5, 0});
      if (p.world().time().frameCount == 2) p.world().Destroy(*doomed);
    };
    a.Add<CircleCollider2D>();

    auto& b = w.Create("B");
    AddProbe(b);
    b.Add<CircleCollider2D>().isTrigger = true;
    // The button fills the middle of the screen.
    b.Add<UiRect>().size = {400, 400};
    b.Add<UiButton>().onPress = [&] { log.Add(world, "Press"); };

    auto& c = w.Create("C");
    AddProbe(c, "C1");
    AddProbe(c, "C2");
    auto& anim = c.Add<Animator>();
    auto ctrl = std::make_shared<AnimatorController>();
    AnimState tick{"Tick", 0.01f, true, {}, {}};
    tick.events.push_back({0.005f, [&](GameObject&) { log.Add(world, "Animator"); }});
    ctrl->states.push_back(tick);
    ctrl->defaultState = "Tick";
    anim.controller = ctrl;

    auto& inactive = w.Create("I");
    inactive.SetActive(false);
    AddProbe(inactive);

    auto& d = w.Create("D");
    AddProbe(d);
    doomed = &d;
  });

  EXPECT_EQ(log.InFrame(0), (Calls{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "C1.Awake", "C1.OnEnable",
                                   "C2.Awake", "C2.OnEnable", "I.Awake", "D.Awake", "D.OnEnable",  //
                                   "A.Start", "A.Sequence", "B.Start", "C1.Start", "C2.Start", "D.Start"}));

  platform.TouchDown({540, 960});
  world.Frame();
  // 1/60 s has not reached the first fixed step yet.
  EXPECT_EQ(log.InFrame(1), (Calls{"A.Update", "S.Awake", "S.OnEnable", "B.Update", "C1.Update", "C2.Update",
                                   "D.Update", "A.Sequence", "Animator", "A.LateUpdate", "B.LateUpdate",
                                   "C1.LateUpdate", "C2.LateUpdate", "D.LateUpdate", "Present"}));

  platform.TouchUp();
  world.Frame();
  EXPECT_EQ(log.InFrame(2), (Calls{"A.FixedUpdate", "B.FixedUpdate", "C1.FixedUpdate", "C2.FixedUpdate",
                                   "D.FixedUpdate", "A.Enter(B)",    "B.Enter(A)",  //
                                   "S.Start",       "Press",                        //
                                   "A.Update",      "B.Update",      "C1.Update",      "C2.Update",
                                   "S.Update",      "A.Sequence",    "Animator",  //
                                   "A.LateUpdate",  "B.LateUpdate",  "C1.LateUpdate",  "C2.LateUpdate",
                                   "S.LateUpdate",  "Present",       "D.OnDisable",    "D.OnDestroy"}));
  EXPECT_EQ(world.Find("D"), nullptr);
}

// The particles advance after the late steps and before the frame is drawn.
TEST_F(LifecycleTest, ParticlesAdvanceBetweenLateStepsAndDrawing) {
  ParticleEmitter* emitter = nullptr;
  float ageAtLateStep = -1;
  class AgeReader : public Component {
   public:
    GLOOP_COMPONENT(AgeReader)
    std::function<void()> late;
    void LateUpdate() override { late(); }
  };
  LoadScene([&](World& w) {
    auto& o = w.Create("Burst");
    emitter = &o.Add<ParticleEmitter>();
    emitter->burst = 1;
    emitter->rate = 0;
    emitter->lifetime = 10;
    o.Add<AgeReader>().late = [&] { ageAtLateStep = emitter->particles().at(0).age; };
  });
  emitter->Play();
  world.Frame();
  world.Frame();
  EXPECT_FLOAT_EQ(ageAtLateStep, 1.0f / 60);                // one frame's advance seen by frame 2's late step
  EXPECT_FLOAT_EQ(emitter->particles()[0].age, 2.0f / 60);  // and the second before drawing
}

TEST_F(LifecycleTest, DeactivationAndComponentSwitchRunDisableAndEnable) {
  GameObject *parent = nullptr, *child = nullptr;
  Probe* second = nullptr;
  LoadScene([&](World& w) {
    parent = &w.Create("P");
    AddProbe(*parent);
    child = &w.Create("K", parent);
    AddProbe(*child);
    second = &AddProbe(*child, "K2");
  });
  log.calls.clear();

  parent->SetActive(false);
  EXPECT_EQ(log.All(), (Calls{"P.OnDisable", "K.OnDisable", "K2.OnDisable"}));
  log.calls.clear();
  world.Frame();
  EXPECT_EQ(log.All(), (Calls{"Present"}));  // nothing inactive steps

  child->SetActive(false);  // already inactive through its parent: no routine runs
  parent->SetActive(true);
  EXPECT_EQ(log.All(), (Calls{"Present", "P.OnEnable"}));
  child->SetActive(true);
  second->SetEnabled(false);
  EXPECT_EQ(log.All(), (Calls{"Present", "P.OnEnable", "K.OnEnable", "K2.OnEnable", "K2.OnDisable"}));
  log.calls.clear();
  world.Frame();
  EXPECT_EQ(log.InFrame(2), (Calls{"P.FixedUpdate", "K.FixedUpdate", "P.Update", "K.Update", "P.LateUpdate",
                                   "K.LateUpdate", "Present"}));
}

// An object inactive when its scene loads wakes with the scene but starts only once active,
// in the next start phase and before its first step.
TEST_F(LifecycleTest, InactiveObjectStartsWhenFirstActivated) {
  GameObject* sleeper = nullptr;
  LoadScene([&](World& w) {
    sleeper = &w.Create("Z");
    sleeper->SetActive(false);
    AddProbe(*sleeper);
  });
  world.Frame();
  world.Frame();
  EXPECT_EQ(log.All(), (Calls{"Z.Awake", "Present", "Present"}));
  log.calls.clear();
  sleeper->SetActive(true);
  world.Frame();  // frame 3 has a fixed step, which comes before the start phase: it skips the sleeper
  EXPECT_EQ(log.All(), (Calls{"Z.OnEnable", "Z.Start", "Z.Update", "Z.LateUpdate", "Present"}));
}

TEST_F(LifecycleTest, DestructionDisablesThenDestroysTheWholeHierarchyAtTheEndOfTheFrame) {
  GameObject* root = nullptr;
  LoadScene([&](World& w) {
    auto& killer = w.Create("X");
    AddProbe(killer).onUpdate = [&](Probe& p) {
      if (p.world().time().frameCount == 1) p.world().Destroy(*root);
    };
    root = &w.Create("R");
    AddProbe(*root);
    auto& mid = w.Create("M", root);
    AddProbe(mid);
    AddProbe(w.Create("G", &mid));
  });
  log.calls.clear();
  world.Frame();
  // Once asked for, the doomed hierarchy takes no more steps, even in the frame it was asked.
  EXPECT_EQ(log.InFrame(1), (Calls{"X.Update", "X.LateUpdate", "Present", "R.OnDisable", "M.OnDisable", "G.OnDisable",
                                   "R.OnDestroy", "M.OnDestroy", "G.OnDestroy"}));
  EXPECT_EQ(world.objects().size(), 1u);
}

// Asking to destroy a parent and then one of its deeper descendants in the same frame must
// destroy each object once (the descendant goes with its parent).
TEST_F(LifecycleTest, DestroyingParentAndDescendantInOneFrameDestroysEachOnce) {
  GameObject *root = nullptr, *leaf = nullptr;
  LoadScene([&](World& w) {
    root = &w.Create("R");
    AddProbe(*root);
    leaf = &w.Create("L", &w.Create("M", root));
    AddProbe(*leaf);
  });
  log.calls.clear();
  world.Destroy(*root);
  world.Destroy(*leaf);
  EXPECT_TRUE(leaf->destroyed());
  world.Frame();
  EXPECT_EQ(log.All(), (Calls{"Present", "R.OnDisable", "L.OnDisable", "R.OnDestroy", "L.OnDestroy"}));
  EXPECT_TRUE(world.objects().empty());
}

TEST_F(LifecycleTest, DelayedDestructionWaitsForGameTime) {
  GameObject* o = nullptr;
  LoadScene([&](World& w) {
    o = &w.Create("O");
    AddProbe(*o);
  });
  world.Destroy(*o, 0.1f);
  for (int f = 1; f <= 5; ++f) world.Frame();
  EXPECT_NE(world.Find("O"), nullptr);
  world.Frame();  // game time reaches 0.1 s in frame 6
  EXPECT_EQ(world.Find("O"), nullptr);
  EXPECT_EQ(log.InFrame(6).back(), "O.OnDestroy");
}

// A pellet eaten in a fixed step spawns its effect: that effect starts and steps in the same frame.
TEST_F(LifecycleTest, ObjectSpawnedInAFixedStepStartsBeforeThatFramesSteps) {
  LoadScene([&](World& w) {
    AddProbe(w.Create("F")).onFixed = [&](Probe& p) {
      if (p.world().time().frameCount == 2) p.world().Spawn(ProbeTemplate("S"), {});
    };
  });
  world.Frame();
  world.Frame();
  EXPECT_EQ(log.InFrame(2), (Calls{"F.FixedUpdate", "S.Awake", "S.OnEnable", "S.Start", "F.Update", "S.Update",
                                   "F.LateUpdate", "S.LateUpdate", "Present"}));
}

// Fixed steps fall due every 0.02 s of game time, whatever the frame's duration.
TEST_F(LifecycleTest, FixedStepsPerFrameFollowTheFrameDuration) {
  struct Case {
    float frameSeconds;
    std::vector<int> firstFrames;  // fixed steps in frames 1..6
    int inSixtyFrames;
  };
  const Case cases[] = {
      {1.0f / 60, {0, 1, 1, 1, 1, 1}, 50},
      {1.0f / 30, {1, 2, 2, 1, 2, 2}, 100},
      {0.1f, {5, 5, 5, 5, 5, 5}, 300},
  };
  for (const Case& c : cases) {
    HeadlessPlatform headless(c.frameSeconds);
    World w(headless);
    int steps = 0;
    w.scenes().Register(0, "Steps", [&](World& sw) { AddProbe(sw.Create("F")).onFixed = [&](Probe&) { ++steps; }; });
    ASSERT_TRUE(w.LoadSceneNow(0));
    std::vector<int> perFrame;
    int total = 0;
    for (int f = 1; f <= 60; ++f) {
      steps = 0;
      w.Frame();
      if (f <= 6) perFrame.push_back(steps);
      total += steps;
    }
    EXPECT_EQ(perFrame, c.firstFrames) << "frame of " << c.frameSeconds << " s";
    EXPECT_EQ(total, c.inSixtyFrames) << "frame of " << c.frameSeconds << " s";
  }
}

// With several fixed steps in one frame each is followed by its own trigger test: the entry
// is reported between the step that reached the volume and the next one.
TEST_F(LifecycleTest, TriggerTestFollowsEachFixedStep) {
  platform.SetFrameDuration(0.1f);
  LoadScene([&](World& w) {
    auto& mover = w.Create("M");
    mover.localPosition = {-3, 0, 0};
    mover.Add<CircleCollider2D>().radius = 0.1f;
    AddProbe(mover).onFixed = [](Probe& p) { p.gameObject().localPosition.x += 1; };
    auto& volume = w.Create("V");
    volume.Add<BoxCollider2D>().isTrigger = true;
    volume.Get<BoxCollider2D>()->size = {0.2f, 4};
  });
  log.calls.clear();
  world.Frame();
  EXPECT_EQ(log.All(), (Calls{"M.FixedUpdate", "M.FixedUpdate", "M.FixedUpdate", "M.Enter(V)", "M.FixedUpdate",
                              "M.FixedUpdate", "M.Update", "M.LateUpdate", "Present"}));
}

// A volume spawned onto a collider hears of the entry only after its start has run, and still
// hears of it: the pair waits for the first test after the start.
TEST_F(LifecycleTest, TriggerEntryNeverReachesAComponentBeforeItsStart) {
  Template volume = [this](World& w) -> GameObject& {
    auto& o = w.Create("V");
    o.Add<BoxCollider2D>().isTrigger = true;
    AddProbe(o);
    return o;
  };
  LoadScene([&](World& w) {
    auto& mover = w.Create("M");
    mover.Add<CircleCollider2D>().radius = 0.1f;
    AddProbe(mover).onUpdate = [&](Probe& p) {
      if (p.world().time().frameCount == 2) p.world().Spawn(volume, {});
    };
  });
  for (int i = 0; i < 5; ++i) world.Frame();
  Calls seen;
  for (const auto& c : log.calls)
    if (c.what == "V.Start" || c.what.find("Enter") != std::string::npos)
      seen.push_back(std::to_string(c.frame) + " " + c.what);
  // Spawned in frame 2, its start comes after frame 3's fixed step: the entry in frame 4's.
  EXPECT_EQ(seen, (Calls{"3 V.Start", "4 M.Enter(V)", "4 V.Enter(M)"}));
}

}  // namespace
}  // namespace gloop
