#pragma once
// The slime's colour theme in the game scene: the decorations every colour tier may wear and
// the one-shot `ColorSetter` that keeps those of the stored colour and removes the rest.

namespace gloop {

class ColorSetter;
class World;

/// Adds the theme's decorations under the slime and the `ColorSetter` object. Call it at the end
/// of the game scene's build: it finds the slime, tail, camera, effects and pellets by their
/// object names. Returns the setter, owned by `world`, so what is built after it (the title's
/// logo) can be handed to it before the scene wakes.
ColorSetter& BuildGameSceneColors(World& world);

}  // namespace gloop
