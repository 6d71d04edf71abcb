// The slime's colour theme: the stored colour dresses the slime, its trail, the pellets and the
// title's logo, and only the decorations of the colour's tier survive the scene's load.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <string>

#include "game/course/GeneratePelletPosition.h"
#include "game/course/PelletControl.h"
#include "game/rewards/EffectTrigger.h"
#include "game/slime/RelativeCamera.h"
#include "game/slime/TailControl.h"
#include "platform/GameObject.h"
#include "platform/Particles.h"
#include "platform/Render.h"
#include "platform/Store.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "platform/headless/HeadlessPlatform.h"
#include "scenes/GameSceneColorsData.h"
#include "scenes/Scenes.h"
#include "scenes/SlimeCatalogue.h"
#include "shop/ColorSetter.h"

namespace gloop::testing {
namespace {

namespace cat = slime_catalogue;
namespace art = game_scene_colors;

// The game scene loaded over a store that holds `color` under "Color" (nothing when empty), one
// frame on, so the removed decorations are gone.
struct ThemedScene {
  explicit ThemedScene(std::optional<int> color) : platform(1.0f / 60.0f, Store(color)), world(platform, 7) {
    RegisterGameScenes(world.scenes());
    EXPECT_TRUE(world.LoadSceneNow(kGameScene));
    world.Frame();
  }
  static std::unique_ptr<MemoryStore> Store(std::optional<int> color) {
    auto s = std::make_unique<MemoryStore>();
    if (color) s->SetInt("Color", *color);
    return s;
  }
  template <class T>
  T* Find(const char* path) {
    GameObject* o = world.Find(path);
    return o ? o->Get<T>() : nullptr;
  }
  Color slimeColor() { return Find<SpriteRenderer>("Slime/Body")->finalColor(); }
  HeadlessPlatform platform;
  World world;
};

TEST(ColorTheme, EachTierKeepsItsOwnDecorationsAndAnIndexOutsideTheCatalogueIsColourZero) {
  struct Case {
    std::optional<int> stored;
    int shown;  // the colour the slime wears
    bool bloom, crystal, pattern;
  };
  const Case cases[] = {
      {std::nullopt, 0, false, false, false},  // a fresh install
      {0, 0, false, false, false},
      {9, 9, false, false, false},
      {10, 10, true, false, false},
      {14, 14, true, false, false},
      {15, 15, true, true, false},
      {19, 19, true, true, false},
      {20, 20, false, false, true},
      {24, 24, false, false, true},
      {25, 0, false, false, false},
      {-1, 0, false, false, false},
      {INT_MAX, 0, false, false, false},
      {INT_MIN, 0, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("stored Color " + (c.stored ? std::to_string(*c.stored) : std::string("(none)")));
    ThemedScene s(c.stored);
    const Color theme = cat::colours[c.shown].color;

    EXPECT_EQ(s.slimeColor(), theme);
    EXPECT_EQ(s.Find<SpriteRenderer>("Tail/TailBall")->finalColor(), theme);
    EXPECT_EQ(s.Find<SpriteRenderer>("Tail/TailBand")->finalColor(), theme);
    EXPECT_EQ(s.Find<ParticleEmitter>("Slime/Trail")->startColor, theme);
    EXPECT_EQ(s.Find<UiImage>("Title/Logo")->color, theme);
    // A slot hidden at the start takes its tint from its renderer when it first shows.
    for (auto* slot : s.Find<PelletControl>("Bars/Pellets")->pellets)
      EXPECT_EQ(slot->started() ? slot->slimeColor : slot->spriterenderer->color, theme);

    auto* bloom = s.Find<Bloom>("CameraRig/Main Camera");
    auto* cam = s.Find<RelativeCamera>("CameraRig");
    EXPECT_EQ(bloom != nullptr, c.bloom);
    EXPECT_EQ(cam->hasBloom, c.bloom);
    EXPECT_EQ(cam->bloom, bloom);

    auto* crystal = s.Find<SpriteRenderer>("Slime/Body/Crystal/CrystalSprite");
    EXPECT_EQ(crystal != nullptr, c.crystal);
    EXPECT_EQ(s.world.Find("Slime/Body/Crystal/CrystalSparkles") != nullptr, c.crystal);
    EXPECT_EQ(s.world.Find("Slime/ExtraTrail") != nullptr, c.crystal);
    EXPECT_EQ(s.Find<TailControl>("Tail")->hasAdditionalParticles, c.crystal);
    if (crystal && c.crystal) {
      EXPECT_EQ(crystal->picture.name, art::crystalPictures[c.shown - cat::crystalFirst]);
    }

    auto* pattern = s.Find<SpriteRenderer>("Slime/Body/Pattern");
    EXPECT_EQ(pattern != nullptr, c.pattern);
    if (pattern && c.pattern) {
      EXPECT_EQ(pattern->picture.name, art::patternPictures[c.shown - cat::patternedFirst]);
    }

    // A crystal slime dies in the crystal burst, every other in the slime's own splash.
    s.Find<EffectTrigger>("Effects")->AnimateBurstInstance({0, -9, 0}, {0, -5, 0});
    EXPECT_EQ(s.world.Find("CrystalBurst") != nullptr, c.crystal);
    EXPECT_EQ(s.world.Find("SlimeBurst") != nullptr, !c.crystal);

    // One-shot: the component is gone, its object stays, and the store keeps what it held.
    GameObject* setter = s.world.Find("ColorSetter");
    ASSERT_NE(setter, nullptr);
    EXPECT_EQ(setter->Get<ColorSetter>(), nullptr);
    EXPECT_EQ(s.world.store().HasKey("Color"), c.stored.has_value());
    if (c.stored) {
      EXPECT_EQ(s.world.store().GetInt("Color", 0), *c.stored);
    }
  }
}

TEST(ColorTheme, ACrystalShinesTwoAndAHalfTimesItsColourWhileTheSlimeWearsTheColourItself) {
  ThemedScene s(17);
  const Color theme = cat::colours[17].color, bright = theme * 2.5f;
  ASSERT_NE(bright, theme);
  auto* extra = s.Find<ParticleEmitter>("Slime/ExtraTrail");
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(extra->startColor, bright);
  EXPECT_EQ(s.Find<ParticleEmitter>("Slime/Body/Crystal/CrystalSparkles")->startColor, bright);
  EXPECT_EQ(s.slimeColor(), theme);
  EXPECT_EQ(s.Find<ParticleEmitter>("Slime/Trail")->startColor, theme);
  EXPECT_EQ(s.Find<UiImage>("Title/Logo")->color, theme);

  s.Find<EffectTrigger>("Effects")->AnimateBurstInstance({0, -9, 0}, {0, -5, 0});
  auto* shards = s.Find<ParticleEmitter>("CrystalBurst");
  ASSERT_NE(shards, nullptr);
  EXPECT_EQ(shards->startColor, bright);
  EXPECT_GT(shards->particles().size(), 0u);

  // The extra trail plays and stops with the tail's own.
  auto* tail = s.Find<TailControl>("Tail");
  EXPECT_FALSE(extra->isPlaying());
  tail->TurnOff();
  EXPECT_TRUE(extra->isPlaying());
  tail->TurnOn();
  EXPECT_FALSE(extra->isPlaying());
}

}  // namespace
}  // namespace gloop::testing
