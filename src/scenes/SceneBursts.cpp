/*
 * Turns burst descriptions into things a scene can play. Key lists become an animator controller
 * with a single state, and a slime look becomes one object carrying a flash sprite, that animator
 * and a particle emitter. Nothing here destroys the object.
 */
#include "scenes/SceneBursts.h"

#include <memory>
#include <utility>

#include "platform/GameObject.h"
#include "platform/Particles.h"
#include "platform/World.h"
#include "scenes/GameSceneData.h"

namespace gloop::scene_bursts {

AnimatorControllerRef BurstAnimation(const SwellAndFade& look, std::vector<AnimEvent> events) {
  // A world object keeps its depth scale of 1; an interface element has none.
  const float depth = look.scale == AnimTrack::Property::Scale ? 1.0f : 0.0f;
  // Keys are shares of the length, so the loops turn them into times: a key at 0.25 of a 0.8
  // second burst lands at 0.2 seconds.
  AnimTrack swell{"", look.scale, {}};
  for (const auto& k : look.swell) swell.keys.push_back({k.at * look.length, {k.value, k.value, depth, 0}});
  AnimTrack fade{"", AnimTrack::Property::Alpha, {}};
  for (const auto& k : look.fade) fade.keys.push_back({k.at * look.length, {k.value, 0, 0, 0}});
  auto c = std::make_shared<AnimatorController>();
  c->defaultState = look.state;
  c->states = {{look.state, look.length, false, {std::move(swell), std::move(fade)}, std::move(events)}};
  return c;
}

GameObject& BuildSlimeBurst(World& w, const SlimeBurstLook& look, const MaterialRef& slimeTexture) {
  auto& burst = w.Create(look.name);
  auto& flash = burst.Add<SpriteRenderer>();
  flash.picture = {look.flash};
  flash.material = slimeTexture;
  flash.size = {look.flashSize, look.flashSize};
  flash.sortingOrder = game_scene::order::slime + 1;
  burst.Add<Animator>().controller = BurstAnimation(look.swell);
  auto& drops = burst.Add<ParticleEmitter>();
  drops.picture = {look.drop};
  // The colour is read once, at building; `slimeTexture` must not be null when the drops wear it.
  if (look.dropsWearSlime) drops.startColor = slimeTexture->color;
  // With no steady rate, the drops come from the burst count alone.
  drops.rate = 0;
  drops.burst = look.drops;
  drops.startSpeed = look.dropSpeed;
  drops.spreadDegrees = look.dropSpread;
  drops.gravity = {0, look.dropGravity};
  drops.lifetime = look.dropLife;
  drops.startSize = look.dropSize;
  drops.endSizeFactor = look.dropEndSize;
  drops.shapeRadius = 0.3f;
  drops.sortingOrder = game_scene::order::slime + 1;
  drops.playOnAwake = true;
  return burst;
}

}  // namespace gloop::scene_bursts
