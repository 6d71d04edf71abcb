#pragma once
// The game scene's effects: the slime's death burst, the flying gem, the confetti, the spit pool
// and the gem icon's pulse, wired into the scene's `EffectTrigger`.

#include "platform/Render.h"

namespace gloop {

class DeathMenu;
class EffectTrigger;
class GameObject;
class GemCounter;
class SlimeScaling;
class World;

/// What the effects reach in the game scene; each lives as long as the scene.
struct EffectsWiring {
  GameObject& slime;
  SlimeScaling& slimeScale;
  /// The gem icon: an interface element, given its pulse here.
  GameObject& gemIcon;
  GemCounter& wallet;
  DeathMenu& deathMenu;
};

/// The "Effects" object with its `EffectTrigger`, which bursts the slime in `slimeTexture`, the
/// material it wears; wired with `BuildGameEffects` once the wallet and the death menu are built.
/// The trigger lives as long as its object.
EffectTrigger& BuildEffectTrigger(World& world, const MaterialRef& slimeTexture);

/// Gives `effects` its templates, its spit pool (children of its object) and its references, and
/// the gem icon the animations its "Pulse" trigger plays.
void BuildGameEffects(World& world, EffectTrigger& effects, const EffectsWiring& wiring);

}  // namespace gloop
