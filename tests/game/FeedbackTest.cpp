/*
 * Checks the sound cues of the game and the shop, and the switch that silences the vibrator. The
 * tests call the static entry points, as game code does, and compare what the headless platform
 * recorded: clip, player and pitch for a sound, length or pattern for a vibration. The services
 * are reached through a shared instance and the vibrator through a shared switch, so a test builds
 * its own world first and relies on that to set them up. The sound tests run no frames, so a cue
 * has to take effect within its call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/slime/SlimeScaling.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Refusal.h"
#include "platform/World.h"
#include "platform/headless/HeadlessPlatform.h"
#include "services/AudioController.h"
#include "services/ShopAudioController.h"
#include "services/Vibration.h"

namespace gloop {
namespace {

// The game scene's sound service with its six players, clips left to their placeholders.
struct GameSounds {
  GameSounds() : world(platform) {
    world.BeginBuild();
    auto& slime = world.Create("Slime");
    size = &slime.Add<SlimeScaling>();
    size->slime = &world.Create("Body", &slime);
    auto& obj = world.Create("Audio");
    audio = &obj.Add<AudioController>();
    audio->slimeScale = size;
    // Pointers to the service's own fields, so that the loop below can fill them. The names must
    // keep the same order, since the tests tell the players apart by name.
    AudioPlayer** players[] = {&audio->pelletEatSource, &audio->wallBounceSource, &audio->deathShakeSource,
                               &audio->fallDeathSource, &audio->mileStoneSource,  &audio->gemCollectSource};
    const char* names[] = {"pelletEatSource", "wallBounceSource", "deathShakeSource",
                           "fallDeathSource", "mileStoneSource",  "gemCollectSource"};
    for (int i = 0; i < 6; ++i) *players[i] = &world.Create(names[i], &obj).Add<AudioPlayer>();
    world.EndBuild();
  }
  std::vector<RecordedEvent> sounds() const { return platform.EventsOf("sound"); }

  // Declared before world, which is built on it; size and audio point to components that world
  // owns.
  HeadlessPlatform platform;
  World world;
  SlimeScaling* size;
  AudioController* audio;
};

TEST(SoundCues, EveryCuePlaysItsClipOnItsPlayer) {
  struct Case {
    int cue;
    const char* clip;
    const char* player;
  };
  const Case cases[] = {
      {0, "wallBounceSound", "wallBounceSource"}, {1, "pelletEatSound", "pelletEatSource"},
      {2, "deathShakeSound", "deathShakeSource"}, {3, "fallDeathSound", "fallDeathSource"},
      {4, "mileStoneSound", "mileStoneSource"},   {5, "gemCollecteSound", "gemCollectSource"},
      {6, "congratsSound", "mileStoneSource"},    {7, "launchSound", "mileStoneSource"},
      {8, "attachSound", "mileStoneSource"},
  };
  GameSounds s;
  ASSERT_EQ(AudioController::instance, s.audio);  // reachable from the wake routine on
  for (const Case& c : cases) AudioController::PlaySound(c.cue);

  // One-shots: the four cues sharing the milestone player all sound, none cuts another off.
  const auto played = s.sounds();
  // Asserted and not just expected, because the loop uses the number of sounds played to index
  // cases.
  ASSERT_EQ(played.size(), std::size(cases));
  for (size_t i = 0; i < played.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "cue " << cases[i].cue);
    EXPECT_EQ(played[i].clip, cases[i].clip);
    EXPECT_EQ(played[i].player, cases[i].player);
  }
  EXPECT_EQ(s.audio->played, 9);
}

TEST(SoundCues, CuesOutsideTheTablePlayNothingLeaveThePitchAndSaySo) {
  GameSounds s;
  // A pitch set by hand, so that an update made before the cue is checked against the table would
  // show.
  s.audio->pelletEatSource->pitch = 0.75f;
  std::vector<std::string> heard;
  RefusalListener listener([&](const std::string& what) { heard.push_back(what); });
  // The table has rows 0 to 8, so -1 and 9 are the nearest values outside it. Refusals are heard
  // in call order, which makes heard[1] the one for 9.
  for (int cue : {-1, 9, 100, -100}) AudioController::PlaySound(cue);
  EXPECT_TRUE(s.sounds().empty());
  EXPECT_EQ(s.audio->pelletEatSource->pitch, 0.75f);
  ASSERT_EQ(heard.size(), 4u);
  EXPECT_EQ(heard[1], "playing sound cue 9, which the table has no row for");
}

TEST(SoundCues, EatingPitchFallsWithSizeToAFloor) {
  struct Case {
    float size;
    float pitch;
  };
  // The pitch is 2.86 - 0.65 * size, but not below 0.2: size 2 gives 1.56, size 4 gives 0.26, and
  // size 4.1 would give 0.195 and is raised to 0.2.
  const Case cases[] = {
      {0.5f, 2.535f}, {1, 2.21f},   {2, 1.56f}, {3, 0.91f},
      {4, 0.26f},     {4.1f, 0.2f}, {5, 0.2f},  {20, 0.2f},  // never zero or negative
  };
  GameSounds s;
  for (const Case& c : cases) {
    // Written with no frame in between, so the size must be read at the moment the cue plays.
    s.size->scale = c.size;
    AudioController::PlaySound(SoundCue::pelletEat);
    SCOPED_TRACE(testing::Message() << "size " << c.size);
    EXPECT_NEAR(s.sounds().back().pitch, c.pitch, 1e-5f);
    // The pitch stays on the player for whatever it plays until the next eating sound.
    EXPECT_NEAR(s.audio->pelletEatSource->pitch, c.pitch, 1e-5f);
  }
  s.size->scale = 1;
  AudioController::PlaySound(SoundCue::wallBounce);
  EXPECT_EQ(s.sounds().back().pitch, 1.0f);  // other players keep their own pitch
}

TEST(SoundCues, SceneClipsAreKept) {
  HeadlessPlatform platform;
  World world(platform);
  world.BeginBuild();
  auto& obj = world.Create("Audio");
  auto& audio = obj.Add<AudioController>();
  // Set before EndBuild, so the service wakes with a clip already in place. The log must then say
  // "thud" and not the placeholder's "fallDeathSound".
  audio.fallDeathSound = MakeClip("thud");
  audio.fallDeathSource = &world.Create("fall", &obj).Add<AudioPlayer>();
  world.EndBuild();
  AudioController::PlaySound(SoundCue::fallDeath);
  ASSERT_EQ(platform.EventsOf("sound").size(), 1u);
  EXPECT_EQ(platform.EventsOf("sound")[0].clip, "thud");
}

TEST(SoundCues, ShopCuesPlayTheirClipsAndIgnoreTheRest) {
  HeadlessPlatform platform;
  World world(platform);
  world.BeginBuild();
  auto& obj = world.Create("ShopAudio");
  auto& shop = obj.Add<ShopAudioController>();
  shop.colorSelectSource = &world.Create("colorSelectSource", &obj).Add<AudioPlayer>();
  shop.itemUnlockSource = &world.Create("itemUnlockSource", &obj).Add<AudioPlayer>();
  shop.gemPopSource = &world.Create("gemPopSource", &obj).Add<AudioPlayer>();
  shop.backButtonSource = &world.Create("backButtonSource", &obj).Add<AudioPlayer>();
  world.EndBuild();
  ASSERT_EQ(ShopAudioController::instance, &shop);

  // The shop's rows are 0 to 3, so -1 and 4 play nothing and four sounds remain.
  for (int cue : {-1, 0, 1, 2, 3, 4}) ShopAudioController::PlaySound(cue);
  AudioController::PlaySound(0);  // the game's service is not in the shop: nothing
  const auto played = platform.EventsOf("sound");
  const char* expected[][2] = {{"colorSelectSound", "colorSelectSource"},
                               {"itemUnlockSound", "itemUnlockSource"},
                               {"gemPopSound", "gemPopSource"},
                               {"backButtonSound", "backButtonSource"}};
  ASSERT_EQ(played.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(played[i].clip, expected[i][0]);
    EXPECT_EQ(played[i].player, expected[i][1]);
  }
}

// The vibrator's switch is the world's: each world begins with it on.
class VibrationSwitch : public ::testing::Test {
 protected:
  // Lists single pulses in the order sent. Patterns and cancels are recorded under names of their
  // own, and pulses sent to another platform do not show here.
  std::vector<long> pulses() const {
    std::vector<long> out;
    for (const auto& e : platform.EventsOf("vibrate")) out.push_back(e.ms);
    return out;
  }
  HeadlessPlatform platform;
};

TEST_F(VibrationSwitch, SwitchedOffDropsPulsesButStillCancelsAcrossSceneLoads) {
  // Creating a World turns the shared switch back on. The tests in this group depend on that, as
  // the pattern test ends with it off.
  World world(platform);
  world.scenes().Register(5, "Empty", [](World& w) { w.Create("Nothing"); });
  ASSERT_TRUE(Vibration::vibrateEnabled);  // on from the start of the world

  // Sent while the switch is on, so this 10 is the one pulse the log may hold until the switch is
  // turned on again.
  Vibration::Vibrate(world, 10);
  Vibration::setEnable(false);
  for (long ms : {2L, 10L, 20L, 30L, 40L, 170L}) Vibration::Vibrate(world, ms);
  Vibration::Vibrate(world);
  Vibration::Cancel(world);
  EXPECT_EQ(pulses(), std::vector<long>{10});
  EXPECT_EQ(platform.EventsOf("cancel").size(), 1u);

  // A scene load does not switch it back on.
  ASSERT_TRUE(world.LoadSceneNow(5));
  world.Frame();
  Vibration::Vibrate(world, 40);
  EXPECT_FALSE(Vibration::vibrateEnabled);
  EXPECT_EQ(pulses(), std::vector<long>{10});

  // The other direction: a scene load leaves the switch on as well, so the 30 gets through.
  Vibration::setEnable(true);
  ASSERT_TRUE(world.LoadSceneNow(5));
  Vibration::Vibrate(world, 30);
  EXPECT_EQ(pulses(), (std::vector<long>{10, 30}));
}

TEST_F(VibrationSwitch, PatternsReachTheVibratorWholeUnlessSwitchedOff) {
  World world(platform);
  const std::vector<long> pattern{0, 100, 50, 200};
  Vibration::Vibrate(world, pattern, 2);
  Vibration::setEnable(false);
  Vibration::Vibrate(world, std::vector<long>{10, 20}, -1);
  const auto events = platform.EventsOf("vibratePattern");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].pattern, pattern);
  EXPECT_EQ(events[0].repeat, 2);
  EXPECT_TRUE(pulses().empty()) << "a pattern is not a single pulse";
}

TEST_F(VibrationSwitch, PulsesGoToTheCallersWorld) {
  // Nothing connects the vibrator first: whichever world asks is the one that shakes, even
  // with another world alive beside it (a test's scene beside a later one).
  HeadlessPlatform other;
  World first(platform), second(other);
  // The two platforms keep separate logs, so a pulse can be traced to the world that was passed
  // in, and the cancel must appear in the second log alone.
  Vibration::Vibrate(second, 40);
  Vibration::Vibrate(first, 20);
  Vibration::Cancel(second);
  EXPECT_EQ(pulses(), std::vector<long>{20});
  EXPECT_TRUE(platform.EventsOf("cancel").empty());
  ASSERT_EQ(other.EventsOf("vibrate").size(), 1u);
  EXPECT_EQ(other.EventsOf("vibrate")[0].ms, 40);
  EXPECT_EQ(other.EventsOf("cancel").size(), 1u);
}

}  // namespace
}  // namespace gloop
