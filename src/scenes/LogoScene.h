#pragma once
// Scene 0: the game's logo, which leads on to the entry prompt by itself.

namespace gloop {

class World;

/// Builds the logo scene: a camera, the emblem and the wordmark, and `LogoLoad`.
void BuildLogoScene(World& world);

}  // namespace gloop
