#pragma once
// The game scene's pause control and pause panel.
namespace gloop {

class PauseMenu;
class SlimeControl;
class World;

/// Builds the pause control in the top band and the hidden pause panel over `slime`. The menu
/// lives as long as the scene.
PauseMenu& BuildGameScenePause(World& world, SlimeControl& slime);

}  // namespace gloop
