#pragma once
// The end of a run in the game scene: the death menu with its offer panel and the advert link,
// and the background's colour scheme wired to the borders, the camera and the bars.

namespace gloop {

class DeathMenu;
class World;

/// Builds the death menu, its offer panel and the advert link, and hands the background its
/// borders, camera and bar material. Call it where the death menu's object is to be built, after
/// the borders, the camera, the bars, the score, the effects and the background. Returns the
/// death menu, which the effects continue when a rewarded video's gems have landed.
DeathMenu& BuildGameSceneMenus(World& world);

}  // namespace gloop
