// Gems flying into the wallet, the streams that pay rewards, the spit pool and the confetti, on
// the real game scene at 60 frames a second.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "GameFixture.h"
#include "game/rewards/DeathMenu.h"
#include "game/rewards/EffectTrigger.h"
#include "game/rewards/GemCounter.h"
#include "platform/Animation.h"
#include "platform/Particles.h"
#include "platform/Store.h"
#include "platform/Ui.h"
#include "scenes/GameSceneData.h"

namespace gloop::testing {
namespace {

// Frames (counted from the call) in which gem flights left, from the gem-collect cue.
std::vector<int64_t> FlightFrames(const GameFixture& g, int64_t from) {
  // A flight plays this cue once as it leaves, so the size of the result is also the number of
  // flights. A from of 0 gives absolute frame numbers.
  std::vector<int64_t> frames;
  for (const auto& e : g.platform.EventsOf("sound"))
    if (e.clip == "gemCollecteSound") frames.push_back(e.frame - from);
  return frames;
}

TEST(GemRewards, PayTheirGemsAsFlightsOfEqualValueWithTheRemainderAlongside) {
  struct Case {
    int num;
    size_t flights;
    // The wallet's rise in each frame in which flights land: flights that leave together land
    // together.
    std::vector<int> landings;
  };
  // From ten gems up, ten flights carry num / 10 each and the remainder leaves as extra flights of
  // 1 beside the first ones. So 25 is ten flights of 2 plus five of 1, and the wallet rises five
  // times by 3, then five times by 2. Below ten there are num flights of 1, and zero or less sends
  // none.
  const Case cases[] = {
      {7, 7, std::vector<int>(7, 1)},
      {10, 10, std::vector<int>(10, 1)},
      {11, 11, {2, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {25, 15, {3, 3, 3, 3, 3, 2, 2, 2, 2, 2}},
      {50, 10, std::vector<int>(10, 5)},
      {0, 0, {}},
      {-3, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.num);
    GameFixture g;
    g.Frames(2);
    auto& wallet = g.Get<GemCounter>();
    const int64_t start = g.world.time().frameCount;
    EffectTrigger::Reward(c.num);
    std::vector<int> landings;
    // Single steps record flights that land together as one rise. The last departure is at frame
    // 120 and lands 20 frames later, so 200 leaves a margin.
    for (int i = 0; i < 200; ++i) {
      const int before = wallet.TotalGems;
      g.Frames(1);
      if (wallet.TotalGems != before) landings.push_back(wallet.TotalGems - before);
    }
    EXPECT_EQ(FlightFrames(g, start).size(), c.flights);
    EXPECT_EQ(landings, c.landings);
    EXPECT_EQ(wallet.TotalGems, c.num > 0 ? c.num : 0);
    EXPECT_EQ(g.world.Find("FlyingGem"), nullptr) << "no copy outlives its landing";
    EXPECT_EQ(g.world.store().GetInt(GemCounter::gems, 0), 0) << "landing gems are shown, not stored";
  }
}

TEST(GemRewards, TwoStreamsInOneFramePayBoth) {
  GameFixture g;
  g.Frames(2);
  // A stream of 25 makes 15 flights, so 30 cues and 50 gems show that the second call neither
  // replaces nor cuts short the first.
  EffectTrigger::Reward(25);
  EffectTrigger::Reward(25);
  g.Frames(200);
  EXPECT_EQ(g.Get<GemCounter>().TotalGems, 50);
  EXPECT_EQ(FlightFrames(g, 0).size(), 30u);
}

TEST(GemFlight, LeavesEveryFifthOfASecondAndLandsOnTheIconAThirdOfASecondLater) {
  GameFixture g;
  g.Frames(2);
  const int64_t start = g.world.time().frameCount;
  EffectTrigger::Reward(10);
  g.Frames(130);
  EXPECT_EQ(FlightFrames(g, start), (std::vector<int64_t>{12, 24, 36, 48, 60, 72, 84, 96, 108, 120}));
  for (const auto& e : g.platform.EventsOf("vibrate")) EXPECT_EQ(e.ms, 30);
  // By frame 130 nine flights have landed and the tenth is due at 140, so ten pulses show that the
  // pulse goes with the departure, not the landing.
  EXPECT_EQ(g.platform.EventsOf("vibrate").size(), 10u);

  // Ten flights of 2: follow the first from its start.
  GameFixture h;
  h.Frames(2);
  auto& wallet = h.Get<GemCounter>();
  auto& icon = *h.world.Find("Gems/GemIcon");
  auto& pulse = *icon.Get<Animator>();
  EffectTrigger::Reward(20);
  h.Frames(12);
  GameObject* gem = h.world.Find("FlyingGem");
  ASSERT_NE(gem, nullptr) << "the first flight leaves 0.2 s after the reward";
  EXPECT_NE(gem->position(), h.slimePosition()) << "its first step is taken in the frame it leaves";
  EXPECT_EQ(gem->position().z, 0);
  // 12 + 19 makes frame 31, when the gem is on the icon; the next frame, 20 after its departure,
  // pays it in.
  h.Frames(19);
  Vec3 onIcon = icon.Get<UiRect>()->WorldPosition();
  EXPECT_NEAR(gem->position().x, onIcon.x, 1e-4f);
  EXPECT_NEAR(gem->position().y, onIcon.y, 1e-4f);
  EXPECT_EQ(wallet.TotalGems, 0) << "it rests on the icon for a frame before it lands";
  EXPECT_EQ(pulse.state(), "Idle");
  h.Frames(1);
  EXPECT_EQ(wallet.TotalGems, 2);
  EXPECT_EQ(wallet.gemText->text, "2");
  EXPECT_EQ(pulse.state(), "Pulse");
  EXPECT_GT(icon.Get<UiRect>()->scale.x, 1.0f) << "the icon swells";
  h.Frames(1);
  // The second flight left at frame 24 and is still in the air, so Find does return a gem. The old
  // pointer serves as an address to compare and must not be followed.
  EXPECT_NE(h.world.Find("FlyingGem"), gem) << "the landed copy is gone";
}

TEST(FastGemReward, PaysAGemEveryTwentiethOfASecondThenContinuesTheDeathMenu) {
  GameFixture g;
  g.Frames(2);
  const int64_t start = g.world.time().frameCount;
  EffectTrigger::FastReward(3);
  // The third flight leaves at frame 9 and lands at 29. The 0.4 s wait is 24 frames from its
  // departure, so it ends at 33, one past this point.
  g.Frames(32);
  EXPECT_EQ(FlightFrames(g, start), (std::vector<int64_t>{3, 6, 9}));
  EXPECT_EQ(g.platform.EventsOf("scene").size(), 1u) << "the run has not gone on yet";
  EXPECT_EQ(g.Get<GemCounter>().TotalGems, 3) << "every flight has landed before the run ends";
  g.Frames(1);  // 0.4 s after the third flight left: the menu goes on, storing the gems
  EXPECT_EQ(g.world.store().GetInt(GemCounter::gems, 0), 3);
  ASSERT_EQ(g.platform.EventsOf("scene").size(), 2u);
  EXPECT_EQ(g.platform.EventsOf("scene").back().frame, start + 33);
  EXPECT_EQ(g.Get<GemCounter>().TotalGems, 3) << "the next run shows the stored gems";

  // Nothing to pay still waits and continues.
  GameFixture none;
  none.Frames(2);
  EffectTrigger::FastReward(0);
  // With no flights the 24 frames of waiting start at the call.
  none.Frames(24);
  EXPECT_EQ(none.platform.EventsOf("scene").size(), 2u);
  EXPECT_TRUE(FlightFrames(none, 0).empty());
}

TEST(GemFlight, ASceneReloadMidFlightCreditsNothing) {
  GameFixture g;
  g.Frames(2);
  EffectTrigger::Reward(5);
  // The first flight is in the air from frame 12 to 32 and the second would leave at 24, so at 22
  // exactly one gem is on its way.
  g.Frames(22);
  ASSERT_NE(g.world.Find("FlyingGem"), nullptr);
  EXPECT_EQ(g.Get<GemCounter>().TotalGems, 0);
  g.world.LoadScene(kGameScene);
  g.Frames(200);
  EXPECT_EQ(g.Get<GemCounter>().TotalGems, 0);
  EXPECT_EQ(g.world.Find("FlyingGem"), nullptr);
  EXPECT_EQ(FlightFrames(g, 0).size(), 1u) << "the stream ended with its scene";
}

TEST(Spit, SitsOnThePelletsSideAndSinksThenReturnsToThePoolAndSkipsWhenItIsFull) {
  GameFixture g;
  g.Frames(2);
  auto& fx = g.Get<EffectTrigger>();
  ASSERT_EQ(fx.spitLenght, game_scene::spitPoolSize);
  const Vec3 slime = g.slimePosition();
  const float r = g.size().GetScale() * 0.5f;
  // No frame runs between the calls, so no spit can return to the pool and the last call finds it
  // empty.
  for (int i = 0; i < fx.spitLenght + 1; ++i) EffectTrigger::AnimateSpit(slime + Vec3{3, 0, 0});
  EXPECT_EQ(g.platform.EventsOf("vibrate").size(), static_cast<size_t>(fx.spitLenght + 1))
      << "a skipped spit still vibrates";
  for (const auto& e : g.platform.EventsOf("vibrate")) EXPECT_EQ(e.ms, 20);
  for (GameObject* spit : fx._spitList) {
    ASSERT_TRUE(spit->activeSelf());
    const Vec3 d = spit->position() - slime;
    EXPECT_NEAR(d.y, 0, 1e-5f) << "on the pellet's side";
    // No frame has run yet, so this is the place the call itself gave: between 0.6 r and r from
    // the slime's centre, plus 0.25.
    EXPECT_LT(d.x, r + 0.25f);
    EXPECT_GT(d.x, r * 0.6f + 0.25f);
  }
  EXPECT_EQ(fx.lookForSpit(), nullptr);
  g.Frames(20);  // (1 - 0.6) / 1.5 s, about 16 frames
  for (GameObject* spit : fx._spitList) EXPECT_FALSE(spit->activeSelf()) << "back in the pool";
  EffectTrigger::AnimateSpit(slime + Vec3{0, 3, 0});
  EXPECT_TRUE(fx._spitList[0]->activeSelf()) << "a free spit is taken again, the first first";
}

TEST(Confetti, ThrowsTheGivenGlowingColourAtTheTopOfTheViewForThreeSeconds) {
  GameFixture g;
  g.Frames(2);
  // Ten times the base colour gives green 1.6 and blue 1.7, so a clamp to 1 on the way would show.
  const Color glow = Color{0.05f, 0.16f, 0.17f, 1} * 10.0f;
  EffectTrigger::Confettiexplosion(glow);
  GameObject* confetti = g.world.Find("Confetti");
  ASSERT_NE(confetti, nullptr);
  EXPECT_EQ(confetti->parent(), nullptr);
  EXPECT_EQ(confetti->position(), game_scene::confettiPlace);
  g.Frames(1);
  auto& particles = *confetti->Get<ParticleEmitter>();
  EXPECT_EQ(particles.startColor, glow) << "over-bright, unchanged";
  ASSERT_FALSE(particles.particles().empty());
  for (const auto& p : particles.particles()) EXPECT_EQ(p.color, glow);
  // 171 of the effect's 180 frames have now run: the particles are gone but their object remains.
  // The ten frames further down pass its end, after which the particles reference must not be
  // used.
  g.Frames(170);
  EXPECT_TRUE(particles.particles().empty()) << "every particle is gone within the effect's life";
  EXPECT_NE(g.world.Find("Confetti"), nullptr);
  g.Frames(10);
  EXPECT_EQ(g.world.Find("Confetti"), nullptr);
}

}  // namespace
}  // namespace gloop::testing
