#include <gtest/gtest.h>

#include "GameFixture.h"
#include "Rigs.h"
#include "game/course/BarControl.h"
#include "game/course/CourseRules.h"
#include "game/slime/BoostTrail.h"
#include "game/slime/SlimeControl.h"
#include "game/slime/SlimeScaling.h"
#include "game/slime/TailControl.h"
#include "game/slime/TrailPosControl.h"
#include "platform/GameObject.h"
#include "platform/Particles.h"
#include "platform/World.h"
#include "platform/headless/HeadlessPlatform.h"

namespace gloop {
namespace {

// A slime hanging from (0, -4) with its tail, trails and bar pair. Its controller and springs are
// switched off so each test places the slime and sets its speed itself.
struct TailScene {
  TailScene() : world(platform) {
    world.BeginBuild();
    auto& field = world.Create("Bars");
    bars = &field.Add<BarControl>();
    bars->SetEnabled(false);
    slimeBars = &world.Create("SlimeBars", &field);

    const testing::SlimeOnField s = testing::AddSlimeOnField(world, field, *bars, 2);
    GameObject& slimeObj = *s.object;
    slime = s.control;
    slime->SetEnabled(false);
    size = s.size;
    size->SetEnabled(false);
    body = s.body;

    auto& trailObj = world.Create("Trail", &slimeObj);
    trail = &trailObj.Add<ParticleEmitter>();
    trailPos = &trailObj.Add<TrailPosControl>();
    trailPos->slime = slime;
    auto& boostObj = world.Create("BoostTrail", &slimeObj);
    boost = &boostObj.Add<BoostTrail>();
    boost->particles = &boostObj.Add<ParticleEmitter>();

    auto& tailObj = world.Create("Tail");
    tail = &tailObj.Add<TailControl>();
    ball = &world.Create("Ball", &tailObj);
    band = &world.Create("Band", &tailObj);
    tail->ball = ball;
    tail->connector = band;
    tail->slime = slime;
    tail->particles = trail;
    tail->slimeBars = slimeBars;
    world.EndBuild();
    world.Frame();
  }
  void SlimeAt(float x, float y) {
    slime->gameObject().SetPosition({x, y, 0});
    world.Frame();
  }

  HeadlessPlatform platform;
  World world;
  BarControl* bars;
  GameObject *slimeBars, *body, *ball, *band;
  SlimeControl* slime;
  SlimeScaling* size;
  ParticleEmitter* trail;
  TrailPosControl* trailPos;
  BoostTrail* boost;
  TailControl* tail;
};

TEST(Tail, StretchesThinsAndTurnsWithThePull) {
  struct Case {
    const char* pull;
    Vec2 slime;
    float length, height, angle, ball, barHeight;
  };
  const Case cases[] = {
      {"at rest", {0, -4}, 0, 0.415f, 33, 0.5f, 1},
      {"down to the limit", {0, -6}, 2, 0.215f, -90, 0.4f, 1},
      {"down past the limit", {0, -7}, 3, 0.215f, -90, 0.4f, 1},
      {"sideways to the limit", {2, -4}, 2, 0.215f, 0, 0.4f, 0},
      {"sideways past the limit", {-3, -4}, 3, 0.215f, 0, 0.4f, 0},
      {"sideways half way", {1, -4}, 1, 0.315f, 0, 0.45f, 0.9375f},
      {"down and left", {-1, -5}, 1.4142135f, 0.2735786f, 45, 0.4292893f, 0.9375f},
      {"too short to turn", {0.1f, -4.1f}, 0.1414214f, 0.4008579f, 33, 0.4929289f, 1 - 0.05f * 0.05f * 0.05f * 0.05f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pull);
    TailScene s;
    s.band->localEulerAngles = {0, 0, 33};  // a turn a short band keeps
    s.SlimeAt(c.slime.x, c.slime.y);
    EXPECT_EQ(s.ball->position(), Vec3(0, -4, 0));
    EXPECT_NEAR(s.band->position().x, c.slime.x / 2, 1e-6f);
    EXPECT_NEAR(s.band->position().y, -4 + (c.slime.y + 4) / 2, 1e-6f);
    EXPECT_NEAR(s.band->localScale.x, c.length, 1e-5f);
    EXPECT_NEAR(s.band->localScale.y, c.height, 1e-5f);
    EXPECT_NEAR(s.band->localEulerAngles.z, c.angle, 1e-4f);
    EXPECT_NEAR(s.ball->localScale.x, c.ball, 1e-5f);
    EXPECT_NEAR(s.ball->localScale.y, c.ball, 1e-5f);
    EXPECT_NEAR(s.slimeBars->localScale.y, c.barHeight, 1e-6f);
    EXPECT_EQ(s.slimeBars->localScale.x, 1);
  }
}

TEST(Tail, InFlightCollapsesOntoTheSlimeAndLeavesTheBars) {
  TailScene s;
  s.SlimeAt(1.5f, -6);  // a sideways pull squeezes the bars
  const float squeezed = s.slimeBars->localScale.y;
  ASSERT_LT(squeezed, 1);

  s.tail->TurnOff();
  s.SlimeAt(2, 3);
  EXPECT_EQ(s.ball->position(), Vec3(2, 3, 0));
  EXPECT_EQ(s.band->position(), Vec3(2, 3, 0));
  EXPECT_EQ(s.band->localScale.x, 0);
  EXPECT_NEAR(s.band->localScale.y, 0.415f, 1e-6f);
  EXPECT_NEAR(s.ball->localScale.x, 0.5f, 1e-6f);
  EXPECT_EQ(s.slimeBars->localScale.y, squeezed);
}

TEST(Tail, TrailPlaysExactlyWhileTheTailIsOff) {
  TailScene s;
  EXPECT_FALSE(s.trail->isPlaying());  // stopped at start
  auto& extraObj = s.world.Create("Extra");
  auto& extra = extraObj.Add<ParticleEmitter>();
  s.tail->addParticles(&extra);

  s.tail->TurnOff();
  EXPECT_FALSE(s.tail->isEnabled());
  EXPECT_TRUE(s.trail->isPlaying());
  EXPECT_TRUE(extra.isPlaying());

  // The freeze before a death stops the trail with the tail still off, then plays it again.
  s.tail->StopTrail();
  EXPECT_FALSE(s.trail->isPlaying());
  EXPECT_FALSE(s.tail->isEnabled());
  s.tail->ResumeTrail();
  EXPECT_TRUE(extra.isPlaying());

  s.tail->TurnOn();
  EXPECT_TRUE(s.tail->isEnabled());
  EXPECT_FALSE(s.trail->isPlaying());
  EXPECT_FALSE(extra.isPlaying());

  s.trail->Play();  // already on: another TurnOn leaves the trail alone
  s.tail->TurnOn();
  EXPECT_TRUE(s.trail->isPlaying());
}

TEST(TrailEmitter, MovesEverySeventhFrameToJustInsideTheBack) {
  struct Case {
    Vec2 velocity;
    float rawScale;
    Vec2 offset;
  };
  const Case cases[] = {
      {{3, 4}, 1, {-0.24f, -0.32f}},  // 0.4 behind the centre
      {{0, -10}, 2, {0, 0.9f}},       // a big slime falling: 0.9 above
      {{1, 0}, 1, {0, 0}},            // exactly 1 unit per second: the centre
      {{0.3f, -0.4f}, 1, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "velocity " << c.velocity.x << ", " << c.velocity.y);
    TailScene s;  // the first frame has run: one of the six waiting frames
    s.slime->speed = c.velocity;
    s.body->localScale = {c.rawScale, c.rawScale, 1};
    GameObject& emitter = s.trailPos->gameObject();
    emitter.localPosition = {7, 7, 0};
    for (int i = 0; i < 5; ++i) s.world.Frame();
    EXPECT_EQ(emitter.localPosition, Vec3(7, 7, 0));
    s.world.Frame();  // the seventh frame
    EXPECT_NEAR(emitter.localPosition.x, c.offset.x, 1e-6f);
    EXPECT_NEAR(emitter.localPosition.y, c.offset.y, 1e-6f);
    EXPECT_EQ(s.trailPos->frameNum, 0);

    // Then it holds for six frames, however the slime turns.
    const Vec3 held = emitter.localPosition;
    s.slime->speed = {-20, 5};
    for (int i = 0; i < 6; ++i) s.world.Frame();
    EXPECT_EQ(emitter.localPosition, held);
    s.world.Frame();
    EXPECT_NE(emitter.localPosition, held);
  }
}

TEST(BoostTrail, RingLightsItCatchPutsItOut) {
  BoostTrail::Enable();  // no live trail yet: nothing
  BoostTrail::Disable();
  TailScene s;
  BoostTrail::Disable();  // a catch with no ring passed
  EXPECT_FALSE(s.boost->particles->isPlaying());
  BoostTrail::Enable();
  EXPECT_TRUE(s.boost->particles->isPlaying());
  s.slime->Kill();  // a death does not put it out
  EXPECT_TRUE(s.boost->particles->isPlaying());
  BoostTrail::Disable();
  EXPECT_FALSE(s.boost->particles->isPlaying());
}

// A weak throw that never rises above the row line keeps the tail on; as it falls the course
// climbs back past the next row, and the tail must stay tied to the pair the slime left.
TEST(Tail, ALowFlightStaysTiedToTheCaughtBarPair) {
  testing::GameFixture g;
  g.Frames(30);
  g.slime().minVerticalLaunch = 0.5f;  // the scene springs such a pull back; the tail's rule holds for any
  g.DragAndRelease({0, -0.8f});
  ASSERT_TRUE(g.slime().launch);
  const GameObject& pair = *g.world.Find("Bars/SlimeBars");
  const GameObject& ball = *g.world.Find("Tail/TailBall");
  const float startField = g.fieldHeight();
  int checked = 0;
  while (g.slime().launch && !g.slime().death && checked < 600) {
    g.world.Frame();
    ASSERT_LE(g.slimePosition().y, course::kRowLine) << "the throw rose above the row line";
    if (!g.Get<TailControl>().isOn) break;
    EXPECT_FLOAT_EQ(ball.position().y, pair.position().y) << "frame " << checked;
    EXPECT_EQ(ball.position().x, g.slime().horizontalAttachment);
    ++checked;
  }
  EXPECT_GT(g.fieldHeight() - startField, course::kRowSpacing / 2) << "the course never climbed past the next row";
}

}  // namespace
}  // namespace gloop
