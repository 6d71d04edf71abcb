// Every picture and clip a scene names must have a recipe: the headless backend refuses a
// scene that names one without, naming it and its object, and `gloop sim` refuses the script.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GameFixture.h"
#include "game/rewards/EffectTrigger.h"
#include "platform/Audio.h"
#include "platform/ContentCheck.h"
#include "platform/GameObject.h"
#include "platform/Particles.h"
#include "platform/Render.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "platform/headless/HeadlessPlatform.h"
#include "sim/SimRunner.h"
#include "services/AudioController.h"

namespace gloop {
namespace {

// A tiny library: one picture and one clip; anything else is unknown.
void AddKnown(SceneRegistry& r) {
  r.pictures().Add("known", {});
  r.sounds().Add("knownSound", {});
}

// Builds "A/B" and lets `dress` give B what it names.
SceneRegistry::Builder TinyScene(std::function<void(GameObject&)> dress) {
  return [dress](World& w) {
    auto& a = w.Create("A");
    dress(w.Create("B", &a));
  };
}

TEST(ContentCheck, ANameWithoutARecipeStopsTheSceneBuildNamingItAndItsObject) {
  struct Case {
    const char* what;
    std::function<void(GameObject&)> dress;
    const char* message;  // empty: the scene builds
  } cases[] = {
      {"known sprite", [](GameObject& o) { o.Add<SpriteRenderer>().picture = {"known"}; }, ""},
      {"sprite", [](GameObject& o) { o.Add<SpriteRenderer>().picture = {"xyz"}; },
       "unknown picture 'xyz' on object 'A/B'"},
      {"interface image", [](GameObject& o) { o.Add<UiImage>().picture = {"panel"}; },
       "unknown picture 'panel' on object 'A/B'"},
      {"emitter", [](GameObject& o) { o.Add<ParticleEmitter>().picture = {"spark"}; },
       "unknown picture 'spark' on object 'A/B'"},
      // The sound service names its empty clips after their fields when it wakes: those too
      // must have recipes.
      {"sound cue",
       [](GameObject& o) {
         auto& audio = o.Add<AudioController>();
         audio.wallBounceSound = MakeClip("knownSound");
       },
       "unknown clip 'pelletEatSound' on object 'A/B'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessPlatform platform;
    World world(platform);
    AddKnown(world.scenes());
    world.scenes().Register(0, "Tiny", TinyScene(c.dress));
    if (*c.message == '\0') {
      EXPECT_TRUE(world.LoadSceneNow(0));
      continue;
    }
    try {
      world.LoadSceneNow(0);
      ADD_FAILURE() << "the scene built";
    } catch (const UnknownContentError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(ContentCheck, SimScriptIsRefusedBeforeItRuns) {
  SimScript script;
  SimParseError error;
  ASSERT_TRUE(ParseSimScript("scene 0\nrun 5\n", script, error));
  auto registration = [](SceneRegistry& r) {
    AddKnown(r);
    r.Register(0, "Tiny", TinyScene([](GameObject& o) { o.Add<SpriteRenderer>().picture = {"xyz"}; }));
  };
  EXPECT_FALSE(ValidateSimScript(script, registration, error));
  EXPECT_EQ(error.line, 1);
  EXPECT_NE(error.message.find("unknown picture 'xyz' on object 'A/B'"), std::string::npos) << error.message;
}

// The game scene builds (the fixture would throw otherwise), and what it spawns later, the
// burst of a slime that dies, names only pictures the game has too.
TEST(ContentCheck, TheGameNamesOnlyPicturesAndClipsItHas) {
  testing::GameFixture game;
  EXPECT_EQ(FindUnknownContent(game.world), "");
  EffectTrigger* effects = game.world.Find("Effects")->Get<EffectTrigger>();
  ASSERT_TRUE(effects->SlimeBurst);
  game.world.Spawn(effects->SlimeBurst, {0, 0, 0});
  EXPECT_EQ(FindUnknownContent(game.world), "");
}

}  // namespace
}  // namespace gloop
