/*
 * Adds the colour theme's decorations to a game scene that is already built, then wires them to a
 * single `ColorSetter`. Pattern, crystal and extra trail are all created whatever colour is
 * stored; nothing here picks between them. The slime and its body must exist first, because the
 * body's material is read at the start and then shared by the pattern, the crystal burst and the
 * setter. The tail, camera, effects and pellets are looked up by object path, so renaming one of
 * those objects breaks its link without a compile error.
 */
#include "scenes/GameSceneColors.h"

#include <iterator>
#include <memory>

#include "game/course/PelletControl.h"
#include "game/rewards/EffectTrigger.h"
#include "game/slime/RelativeCamera.h"
#include "game/slime/TailControl.h"
#include "platform/Animation.h"
#include "platform/GameObject.h"
#include "platform/Particles.h"
#include "platform/Render.h"
#include "platform/World.h"
#include "scenes/GameSceneColorsData.h"
#include "scenes/GameSceneData.h"
#include "scenes/SceneBursts.h"
#include "shop/ColorSetter.h"

namespace gloop {

namespace {

namespace data = game_scene_colors;
namespace scene = game_scene;
namespace cat = slime_catalogue;

// Gives null when no object lies at the path, so a caller can test the result or pass it on.
template <class T>
T* FindComponent(World& w, const char* path) {
  GameObject* o = w.Find(path);
  return o ? o->Get<T>() : nullptr;
}

// The crystal slime's death: a flash in the slime's colour and a spray of shards thrown along
// its fall, in whatever bright colour the theme gives the emitter.
Template CrystalBurst(MaterialRef slimeTexture) {
  // The material handle is captured by value: the template outlives the build function's local
  // variable, and a reference would dangle.
  return [slimeTexture](World& w) -> GameObject& {
    return scene_bursts::BuildSlimeBurst(
        w,
        {"CrystalBurst", "sparkle", data::burstFlashSize,
         {"Flash", data::burstFlashFade, AnimTrack::Property::Scale, {{0, 0.4f}, {1, 1.4f}}, {{0, 1}, {1, 0}}},
         "crystalShard", data::burstShards, data::burstShardSpeed, data::burstShardSpread, data::burstShardGravity,
         data::burstShardLife, data::burstShardSize, 0.3f, false},
        slimeTexture);
  };
}

// The overlay pattern, the size of the body and dressed by the same material.
SpriteRenderer& BuildPattern(World& w, GameObject* body, const MaterialRef& slimeTexture) {
  auto& patternObj = w.Create("Pattern", body);
  auto& pattern = patternObj.Add<SpriteRenderer>();
  pattern.picture = {data::patternPictures[0]};
  pattern.material = slimeTexture;
  // The layers stack from the slime's order of 6: pattern 7, crystal 8, sparkles 9.
  pattern.sortingOrder = scene::order::slime + 1;
  return pattern;
}

// The crystal's shards and the sparkles round them, which the theme keeps or destroys together.
struct CrystalParts {
  SpriteRenderer& shards;
  ParticleEmitter& sparkles;
};

// The crystal: the shards on the slime's crown and the sparkles round them, one decoration.
CrystalParts BuildCrystal(World& w, GameObject* body) {
  auto& crystalObj = w.Create("Crystal", body);
  // The offset sits on the parent, so shards and sparkles move together. The body reaches 0.5 up
  // from its centre, so 0.56 puts the crystal's centre just above its top edge.
  crystalObj.localPosition = {data::crystalPlace.x, data::crystalPlace.y, 0};
  auto& shardsObj = w.Create("CrystalSprite", &crystalObj);
  auto& crystal = shardsObj.Add<SpriteRenderer>();
  crystal.picture = {data::crystalPictures[0]};
  crystal.size = {data::crystalSize, data::crystalSize};
  crystal.sortingOrder = scene::order::slime + 2;
  auto& sparklesObj = w.Create("CrystalSparkles", &crystalObj);
  auto& sparkles = sparklesObj.Add<ParticleEmitter>();
  sparkles.picture = {"sparkle"};
  sparkles.rate = data::sparkleRate;
  sparkles.lifetime = data::sparkleLife;
  sparkles.startSpeed = data::sparkleSpeed;
  sparkles.startSize = data::sparkleSize;
  sparkles.shapeRadius = data::sparkleRadius;
  // Local space keeps the glints with the slime; the extra trail uses world space so that its
  // shards stay behind.
  sparkles.worldSpace = false;
  sparkles.playOnAwake = true;
  sparkles.sortingOrder = scene::order::slime + 3;
  return {crystal, sparkles};
}

// The crystal's extra trail, which the tail plays and stops with the slime's own.
ParticleEmitter& BuildExtraTrail(World& w, GameObject* slimeObj) {
  auto& extraObj = w.Create("ExtraTrail", slimeObj);
  auto& extra = extraObj.Add<ParticleEmitter>();
  extra.picture = {"crystalShard"};
  extra.rate = data::extraTrailRate;
  extra.lifetime = data::extraTrailLife;
  extra.startSpeed = 0.2f;
  extra.startSize = data::extraTrailSize;
  extra.endSizeFactor = 0.2f;
  extra.shapeRadius = 0.2f;
  extra.worldSpace = true;
  extra.sortingOrder = scene::order::trail;
  return extra;
}

}  // namespace

ColorSetter& BuildGameSceneColors(World& w) {
  GameObject* slimeObj = w.Find("Slime");
  GameObject* body = w.Find("Slime/Body");
  auto* bodySprite = body ? body->Get<SpriteRenderer>() : nullptr;
  MaterialRef slimeTexture = bodySprite ? bodySprite->material : nullptr;

  SpriteRenderer& pattern = BuildPattern(w, body, slimeTexture);
  const CrystalParts crystal = BuildCrystal(w, body);
  ParticleEmitter& extra = BuildExtraTrail(w, slimeObj);

  auto* trail = FindComponent<ParticleEmitter>(w, "Slime/Trail");
  if (trail) trail->picture = {data::trailPicture};

  auto& setter = w.Create("ColorSetter").Add<ColorSetter>();
  setter.trigger = FindComponent<EffectTrigger>(w, "Effects");
  setter.crystalBurst = CrystalBurst(slimeTexture);
  // Order matters: entry i belongs to catalogue colour `crystalFirst` + i.
  for (const char* name : data::crystalPictures) setter.crystalSprites.push_back({name});
  // This takes the address of the world's renderer, not of the local struct, so it stays valid
  // after the return.
  setter.crystal = &crystal.shards;
  setter.tail = FindComponent<TailControl>(w, "Tail");
  setter.extraTrail = &extra;
  setter.crystalSparkles = &crystal.sparkles;
  setter.cam = FindComponent<RelativeCamera>(w, "CameraRig");
  setter.bloom = FindComponent<Bloom>(w, "CameraRig/Main Camera");
  // This list is indexed from the catalogue's start, while the picture lists start at their own
  // tier: colour `patternedFirst` + 2 pairs with `spriteList[2]`, "patternStarry".
  for (const auto& c : cat::colours) setter.slimeColors.push_back(c.color);
  setter.slimeTexture = slimeTexture;
  // The overlay pattern goes here, not the body's own sprite.
  setter.slimeSprite = &pattern;
  setter.slimeParticles = trail;
  if (auto* pellets = FindComponent<PelletControl>(w, "Bars/Pellets"))
    setter.pelletRenderers = pellets->spriteRenderers;
  for (const char* name : data::patternPictures) setter.spriteList.push_back({name});
  return setter;
}

}  // namespace gloop
