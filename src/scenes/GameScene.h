#pragma once
// The game scene: the slime on its bar rows, the scrolling course, the camera and the sound
// service. Its numbers live in GameSceneData.h.

namespace gloop {

class World;

/// Builds the game scene's objects in the order their frame steps must run.
void BuildGameScene(World& world);

}  // namespace gloop
