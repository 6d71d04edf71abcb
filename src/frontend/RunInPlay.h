#pragma once
// Whether a run is in play: what a phone's backend asks to keep the screen lit only while the
// player is playing, and let it dim in menus.

namespace gloop {

/// True while the game scene's slime is alive and free to move: hanging, pulled or flying, not
/// held by the pause menu or a tutorial hint, not dead. False in every other scene.
bool RunInPlay();

}  // namespace gloop
