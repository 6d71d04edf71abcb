#include "scenes/GameSceneEffects.h"

#include <memory>
#include <string>

#include "game/rewards/DeathMenu.h"
#include "game/rewards/EffectTrigger.h"
#include "game/rewards/GemCounter.h"
#include "platform/Animation.h"
#include "platform/GameObject.h"
#include "platform/Particles.h"
#include "platform/Render.h"
#include "platform/World.h"
#include "scenes/GameSceneData.h"
#include "scenes/SceneBursts.h"

namespace gloop {
namespace {

namespace data = game_scene;

// The gem that flies into the wallet: drawn over the interface, so it is seen landing on the icon.
GameObject& BuildFlyingGem(World& w) {
  auto& gem = w.Create("FlyingGem");
  auto& sprite = gem.Add<SpriteRenderer>();
  sprite.picture = {"gem"};
  sprite.color = data::gemColor;
  sprite.size = {data::flyingGemSize, data::flyingGemSize};
  sprite.sortingOrder = data::flyingGemOrder;
  sprite.overInterface = true;
  return gem;
}

// The confetti: it waits for its colour, then throws its particles once at its start.
GameObject& BuildConfetti(World& w) {
  auto& confetti = w.Create("Confetti");
  confetti.localPosition = data::confettiPlace;
  auto& p = confetti.Add<ParticleEmitter>();
  p.picture = {"dot"};
  p.rate = 0;
  p.burst = data::confettiBurst;
  p.startSpeed = data::confettiSpeed;
  p.direction = {0, -1};
  p.spreadDegrees = data::confettiSpread;
  p.gravity = {0, data::confettiGravity};
  p.lifetime = data::confettiLife;
  p.startSize = data::confettiSize;
  p.endSizeFactor = data::confettiEndSize;
  p.shapeRadius = data::confettiRadius;
  p.worldSpace = true;
  p.sortingOrder = data::confettiOrder;
  // It showers over the score and the gem count too: a milestone is worth covering them.
  p.overInterface = true;
  confetti.Add<ConfettiSettings>().particles = &p;
  return confetti;
}

// The icon's "Pulse": a quick swell and settle of its interface scale, restarted by every landing.
AnimatorControllerRef GemIconAnimations() {
  auto c = std::make_shared<AnimatorController>();
  c->defaultState = "Idle";
  const float t = data::gemPulseLength, peak = data::gemPulsePeak;
  AnimTrack pop{
      "", AnimTrack::Property::UiScale, {{0, {1, 1, 0, 0}}, {t * 0.35f, {peak, peak, 0, 0}}, {t, {1, 1, 0, 0}}}};
  c->states = {{"Idle", 1, true, {}, {}}, {"Pulse", t, false, {pop}, {}}};
  c->transitions = {
      {"*", "Pulse", {{"Pulse", AnimCondition::Mode::Trigger, 0}}, false, 1},
      {"Pulse", "Idle", {}, true, 1},
  };
  return c;
}

// The death burst: a splash of the slime's colour that swells and fades where it fell, throwing
// droplets up along its line of motion. It wears the slime's material, so it splashes in the
// colour the slime wears.
GameObject& BuildDeathSplash(World& w, const MaterialRef& slimeTexture) {
  return scene_bursts::BuildSlimeBurst(
      w,
      {"SlimeBurst", "splash", data::burstSize,
       {"Splash", data::burstFade, AnimTrack::Property::Scale, {{0, 0.3f}, {0.3f, 1.1f}, {1, 1.3f}},
        {{0, 1}, {0.4f, 0.9f}, {1, 0}}},
       "dot", data::burstDrops, data::burstDropSpeed, data::burstDropSpread, data::burstDropGravity,
       data::burstDropLife, data::burstDropSize, 0.4f, true},
      slimeTexture);
}


}  // namespace

EffectTrigger& BuildEffectTrigger(World& w, const MaterialRef& slimeTexture) {
  auto& effects = w.Create("Effects").Add<EffectTrigger>();
  effects.SlimeBurst = [slimeTexture](World& world) -> GameObject& { return BuildDeathSplash(world, slimeTexture); };
  return effects;
}

void BuildGameEffects(World& w, EffectTrigger& effects, const EffectsWiring& wiring) {
  effects.gemSprite = BuildFlyingGem;
  effects._confetti = BuildConfetti;
  effects.slime = &wiring.slime;
  effects.slimeScale = &wiring.slimeScale;
  effects.gemImage = &wiring.gemIcon;
  effects.gemcounter = &wiring.wallet;
  effects.deathMenu = &wiring.deathMenu;
  auto& pulse = wiring.gemIcon.Add<Animator>();
  pulse.controller = GemIconAnimations();
  effects.gemAnim = &pulse;
  // The spit pool: small slime-coloured drops, free while inactive.
  for (int i = 0; i < data::spitPoolSize; ++i) {
    auto& spit = w.Create("Spit" + std::to_string(i), &effects.gameObject());
    auto& sprite = spit.Add<SpriteRenderer>();
    sprite.picture = {"tailBall"};
    sprite.color = data::slimeColor;
    sprite.size = {data::spitSize, data::spitSize};
    sprite.sortingOrder = data::spitOrder;
    spit.SetActive(false);
    effects._spitList.push_back(&spit);
  }
}

}  // namespace gloop
