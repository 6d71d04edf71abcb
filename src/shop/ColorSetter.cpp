#include "shop/ColorSetter.h"

#include <cstddef>

#include "game/rewards/EffectTrigger.h"
#include "game/slime/RelativeCamera.h"
#include "game/slime/TailControl.h"
#include "platform/GameObject.h"
#include "platform/Particles.h"
#include "platform/State.h"
#include "platform/Store.h"
#include "platform/Ui.h"

namespace gloop {

ColorSetter::Tier ColorSetter::TierOf(int c) {
  if (c < glowingFirst || c >= pastLast) return Tier::Plain;
  if (c < crystalFirst) return Tier::Glowing;
  if (c < patternedFirst) return Tier::Crystal;
  return Tier::Patterned;
}

void ColorSetter::OnEnable() {
  colorIndex = world().store().GetInt("Color", 0);
  spriteRendererCount = static_cast<int>(pelletRenderers.size());
  // The store can be edited by hand, and a later version may sell fewer colours: an index
  // outside the list dresses the slime as colour 0. The store keeps its value until the player
  // chooses again in the shop.
  const bool known = colorIndex >= 0 && static_cast<size_t>(colorIndex) < slimeColors.size();
  const int index = known ? colorIndex : 0;
  theme_ = slimeColors.empty() ? Color{1, 1, 1, 1} : slimeColors[static_cast<size_t>(index)];

  if (titleLogo) titleLogo->color = theme_;
  if (slimeTexture) slimeTexture->color = theme_;
  if (slimeParticles) slimeParticles->startColor = theme_;
  for (int i = 0; i < spriteRendererCount; ++i)
    if (SpriteRenderer* r = pelletRenderers[static_cast<size_t>(i)]) r->color = theme_;

  const Tier tier = TierOf(index);
  const auto pattern = static_cast<size_t>(index - patternedFirst);
  if (tier == Tier::Patterned && pattern < spriteList.size()) {
    if (slimeSprite) slimeSprite->picture = spriteList[pattern];
  } else if (slimeSprite) {
    world().Destroy(slimeSprite->gameObject());
    slimeSprite = nullptr;
  }
  setBloom(tier == Tier::Glowing || tier == Tier::Crystal);
  setParticles(tier == Tier::Crystal);
  setCrystal(tier == Tier::Crystal, index);
  world().Destroy(*this);
}

void ColorSetter::setBloom(bool value) {
  if (!bloom) return;
  if (value) {
    if (cam) cam->setBloom(bloom);
  } else {
    world().Destroy(*bloom);
    bloom = nullptr;
  }
}

void ColorSetter::setParticles(bool value) {
  if (!extraTrail) return;
  if (value) {
    if (tail) tail->addParticles(extraTrail);
  } else {
    world().Destroy(extraTrail->gameObject());
    extraTrail = nullptr;
  }
}

void ColorSetter::setCrystal(bool value, int index) {
  if (!value) {
    if (crystal && crystal->gameObject().parent()) world().Destroy(*crystal->gameObject().parent());
    crystal = nullptr;
    crystalSparkles = nullptr;
    return;
  }
  const Color bright = theme_ * crystalBrightness;
  const auto picture = static_cast<size_t>(index - crystalFirst);
  if (crystal && picture < crystalSprites.size()) crystal->picture = crystalSprites[picture];
  // A template is made afresh at every death, so its emitter takes the bright colour as each
  // copy is made, before the copy wakes and fires its burst.
  if (crystalBurst) {
    crystalBurst = [made = crystalBurst, bright](World& w) -> GameObject& {
      GameObject& burst = made(w);
      if (auto* p = burst.Get<ParticleEmitter>()) p->startColor = bright;
      return burst;
    };
  }
  if (extraTrail) extraTrail->startColor = bright;
  if (crystalSparkles) crystalSparkles->startColor = bright;
  if (trigger) trigger->SlimeBurst = crystalBurst;
}

void ColorSetter::DumpState(StateWriter& w) const { w.Field("colorIndex", colorIndex); }

}  // namespace gloop
