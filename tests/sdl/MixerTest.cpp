// The mixer on known clips, mixed straight into a buffer (no audio device), and the sounds
// the bank synthesises.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/SoundBank.h"
#include "platform/sdl/Mixer.h"
#include "scenes/GameSounds.h"

namespace gloop {
namespace {

constexpr int kRate = 44100;

const SoundLibrary& GameSounds() {
  static const SoundLibrary library = [] {
    SoundLibrary l;
    RegisterGameSounds(l);
    return l;
  }();
  return library;
}

// A mixer that plays the game's sounds.
struct GameMixer : Mixer {
  GameMixer() : Mixer(kRate) { bank().Use(GameSounds()); }
};

std::vector<float> MixAll(Mixer& m, int frames) {
  std::vector<float> out(static_cast<size_t>(frames));
  // In uneven pieces, as an audio device asks for them.
  for (int done = 0; done < frames;) {
    int n = std::min(frames - done, 300 + done % 211);
    m.Mix(out.data() + done, n);
    done += n;
  }
  return out;
}

float Peak(const std::vector<float>& v) {
  float p = 0;
  for (float x : v) p = std::max(p, std::fabs(x));
  return p;
}

TEST(MixerTest, VolumeAndPitchResampleTheClip) {
  GameMixer m;
  const auto& clip = m.bank().Clip("attachSound");  // quiet enough to stay below the limiter's knee
  ASSERT_LT(Peak(clip) * 1.0f, 0.61f);
  const int n = static_cast<int>(clip.size());

  m.PlayOneShot({"attachSound"}, "p", 1, 0.5f);
  auto half = MixAll(m, n + 100);
  for (int i = 0; i < n; i += 97)
    ASSERT_NEAR(half[static_cast<size_t>(i)], 0.5f * clip[static_cast<size_t>(i)], 1e-6f) << i;
  EXPECT_EQ(half[static_cast<size_t>(n + 50)], 0.0f);
  EXPECT_EQ(m.voiceCount(), 0u);

  // Twice the pitch reads every other sample and ends in half the time.
  m.PlayOneShot({"attachSound"}, "p", 2, 1);
  auto fast = MixAll(m, n);
  for (int i = 0; 2 * i < n; i += 53)
    ASSERT_NEAR(fast[static_cast<size_t>(i)], clip[static_cast<size_t>(2 * i)], 1e-6f) << i;
  EXPECT_EQ(fast[static_cast<size_t>(n / 2 + 2)], 0.0f);

  // Half the pitch lasts twice as long, halfway samples between their neighbours.
  m.PlayOneShot({"attachSound"}, "p", 0.5f, 1);
  auto slow = MixAll(m, 2 * n + 10);
  for (int i = 0; i + 1 < n; i += 61) {
    ASSERT_NEAR(slow[static_cast<size_t>(2 * i)], clip[static_cast<size_t>(i)], 1e-6f);
    ASSERT_NEAR(slow[static_cast<size_t>(2 * i + 1)],
                0.5f * (clip[static_cast<size_t>(i)] + clip[static_cast<size_t>(i + 1)]), 1e-6f);
  }
  EXPECT_NE(slow[static_cast<size_t>(2 * n - 40)], 0.0f);
}

TEST(MixerTest, OneShotsOverlapAndTheListenerVolumeScalesTheSum) {
  GameMixer m;
  const auto& a = m.bank().Clip("gemPopSound");
  const auto& b = m.bank().Clip("colorSelectSound");
  m.SetListenerVolume(0.5f);
  m.PlayOneShot({"gemPopSound"}, "one", 1, 1);
  m.PlayOneShot({"colorSelectSound"}, "two", 1, 1);
  EXPECT_EQ(m.voiceCount(), 2u);
  auto out = MixAll(m, 500);
  for (size_t i = 0; i < 500; i += 7) ASSERT_NEAR(out[i], Mixer::SoftLimit(0.5f * (a[i] + b[i])), 1e-6f);
}

TEST(MixerTest, ListenerVolumeTwoIsSoftLimitedWithoutCracks) {
  GameMixer m;
  m.SetListenerVolume(2.0f);
  // A loud moment: three loud clips at once, twice as loud.
  for (const char* name : {"deathShakeSound", "congratsSound", "fallDeathSound"}) m.PlayOneShot({name}, "p", 1, 1);
  auto out = MixAll(m, kRate / 2);

  // The same sum without the limit, to compare against.
  std::vector<float> raw(out.size(), 0.0f);
  for (const char* name : {"deathShakeSound", "congratsSound", "fallDeathSound"}) {
    const auto& c = m.bank().Clip(name);
    for (size_t i = 0; i < raw.size() && i < c.size(); ++i) raw[i] += 2 * c[i];
  }
  ASSERT_GT(Peak(raw), 1.2f) << "the test must drive the mix past full scale";
  EXPECT_LT(Peak(out), 1.0f);
  // No step is steeper than the unlimited signal's: the limiter rounds peaks off, it never
  // flattens them into a clipped edge.
  for (size_t i = 1; i < out.size(); ++i)
    ASSERT_LE(std::fabs(out[i] - out[i - 1]), std::fabs(raw[i] - raw[i - 1]) + 1e-6f) << i;
}

TEST(MixerTest, SoftLimitIsLinearBelowTheKneeThenNeverPastFullScale) {
  for (float x : {0.0f, 0.1f, -0.3f, 0.59f}) EXPECT_FLOAT_EQ(Mixer::SoftLimit(x), x);
  float prev = Mixer::SoftLimit(0.6f);
  for (float x = 0.61f; x < 20; x += 0.01f) {
    float y = Mixer::SoftLimit(x);
    ASSERT_GT(y, prev - 1e-7f);
    ASSERT_LE(y, 1.0f);
    if (x < 3) {
      ASSERT_LT(y, 1.0f);
    }
    ASSERT_FLOAT_EQ(Mixer::SoftLimit(-x), -y);
    prev = y;
  }
}

TEST(MixerTest, PlayersThatCannotSoundAddNothing) {
  GameMixer m;
  for (float pitch : {0.0f, -1.0f, NAN, INFINITY}) m.PlayOneShot({"launchSound"}, "p", pitch, 1);
  m.PlayOneShot({"launchSound"}, "p", 1, 0);
  EXPECT_EQ(m.voiceCount(), 0u);
  for (size_t i = 0; i < Mixer::kMaxVoices + 5; ++i) m.PlayOneShot({"launchSound"}, "p", 1, 1);
  EXPECT_EQ(m.voiceCount(), Mixer::kMaxVoices);
}

TEST(SoundBankTest, EveryGameSoundIsShortCleanAndItsOwn) {
  SoundBank bank(kRate);
  bank.Use(GameSounds());
  ASSERT_EQ(GameSounds().all().size(), 14u);
  std::vector<const SoundBank::Samples*> seen;
  for (const auto& [name, recipe] : GameSounds().all()) {
    const auto& c = bank.Clip(name);
    SCOPED_TRACE(name);
    ASSERT_GT(c.size(), static_cast<size_t>(kRate / 50));
    EXPECT_LT(c.size(), static_cast<size_t>(kRate * 3 / 2));
    EXPECT_EQ(std::count(seen.begin(), seen.end(), &c), 0);
    seen.push_back(&c);
    EXPECT_TRUE(std::all_of(c.begin(), c.end(), [](float v) { return std::isfinite(v); }));
    EXPECT_GT(Peak(c), 0.3f);
    EXPECT_LE(Peak(c), 0.7f);
    // Starts and stops near silence: no click at either end.
    EXPECT_LT(std::fabs(c.front()), 0.05f);
    EXPECT_LT(std::fabs(c.back()), 0.05f);
  }
}

TEST(SoundBankTest, ClipsFollowTheirRecipeAndUnknownNamesAreSilent) {
  SoundLibrary library;
  // A short tone, then a later noise burst: the clip is as long as the recipe says, silent
  // before the noise begins past the tone, and scaled so its loudest sample is the peak.
  library.Add("probe", {.seconds = 0.2,
                        .parts = {{.length = 0.05, .from = 300, .to = 600, .amp = 1, .decay = 0},
                                  {.noise = true, .start = 0.1, .length = 0.1, .amp = 1, .decay = 0}},
                        .peak = 0.4f});
  SoundBank bank(kRate);
  bank.Use(library);
  const auto& c = bank.Clip("probe");
  ASSERT_EQ(c.size(), static_cast<size_t>(0.2 * kRate) + 1);
  EXPECT_NEAR(Peak(c), 0.4f, 1e-6f);
  const auto gap = std::vector<float>(c.begin() + kRate * 6 / 100, c.begin() + kRate * 9 / 100);
  EXPECT_EQ(Peak(gap), 0.0f);
  EXPECT_GT(Peak(std::vector<float>(c.begin(), c.begin() + kRate / 20)), 0.1f);
  EXPECT_GT(Peak(std::vector<float>(c.begin() + kRate / 10, c.end())), 0.1f);
  EXPECT_EQ(&bank.Clip("probe"), &c) << "made once";
  EXPECT_TRUE(bank.Clip("noSuchSound").empty());

  Mixer m(kRate);
  m.bank().Use(library);
  m.PlayOneShot({"noSuchSound"}, "p", 1, 1);
  EXPECT_EQ(m.voiceCount(), 0u);
}

TEST(SoundBankTest, MakesItsClipsAfterTheLibraryIsGone) {
  // The world owns the library and is gone before the backend whose thread is still making the
  // clips, as when the game quits right after its first frame.
  SoundBank bank(kRate);
  {
    SoundLibrary library = GameSounds();
    bank.Use(library);
  }
  bank.MakeAll();
  for (const auto& [name, recipe] : GameSounds().all())
    EXPECT_EQ(bank.Clip(name), SoundBank::Synthesize(recipe, kRate)) << name;
}

}  // namespace
}  // namespace gloop
