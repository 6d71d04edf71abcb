#pragma once
// The game scene's shop control, in the top band just left of the gem count.

namespace gloop {

class World;

/// Builds the shop control of the game scene.
void BuildGameSceneShop(World& world);

}  // namespace gloop
