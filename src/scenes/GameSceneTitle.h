#pragma once
// The title over the game scene, until the player's first drag.

namespace gloop {

class Animator;
class Camera;
class GameObject;
class UiImage;
class World;

/// Builds the title overlay (`TitleControl` with the slime logo, the name, the best score and the
/// exit clip) and the veil before `camera`, whose lifting clip it adds to the camera's animations
/// `camAnim`. Returns the logo, owned by `world` and alive until the overlay's exit removes it,
/// for the colour theme to tint.
/// The top bar's best score, `topBarBest`, says what the title says: it is hidden while the title
/// shows.
UiImage& BuildGameSceneTitle(World& world, Camera& camera, Animator& camAnim, GameObject& topBarBest);

}  // namespace gloop
