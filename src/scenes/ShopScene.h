#pragma once
// The shop scene: the colour grid, the wallet, the purchase window, the paying gems and the way
// back to the game. Its numbers live in ShopSceneData.h.

namespace gloop {

class World;

/// Builds the shop scene. The wallet is built before the items, since each item reads the
/// balance as it is enabled.
void BuildShopScene(World& world);

}  // namespace gloop
