#pragma once
// The game scene's effects: the flying gem, the confetti, the spit pool and the gem icon's pulse,
// wired into the scene's `EffectTrigger`.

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

/// Gives `effects` its templates, its spit pool (children of its object) and its references, and
/// the gem icon the animations its "Pulse" trigger plays.
void BuildGameEffects(World& world, EffectTrigger& effects, const EffectsWiring& wiring);

}  // namespace gloop
