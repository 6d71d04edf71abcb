#pragma once
// The title over the game scene, until the player's first drag.

namespace gloop {

class Animator;
class Camera;
class World;

/// Builds the title overlay (`TitleControl` with the name, the best score and the exit clip) and
/// the veil before `camera`, whose lifting clip it adds to the camera's animations `camAnim`.
void BuildGameSceneTitle(World& world, Camera& camera, Animator& camAnim);

}  // namespace gloop
