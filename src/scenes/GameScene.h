#pragma once
// The game scene: the slime on its bar rows, the scrolling course, the camera and the sound
// service. Its numbers live in GameSceneData.h. The builders of its repeated parts are exported
// too, so tests that need a bare course build exactly the rows and slots the game has.
#include <string>

#include "platform/Math.h"
#include "platform/Render.h"
#include "scenes/GameSceneData.h"

namespace gloop {

class GameObject;
class GenerateBarPositions;
class GeneratePelletPosition;
class PelletControl;
class World;

/// Builds the game scene's objects in the order their frame steps must run.
void BuildGameScene(World& world);

/// How a row's bars are drawn; the default is a plain course row.
struct RowLook {
  MaterialRef barMaterial;
  Color tint{1, 1, 1, 1};
  int order = game_scene::order::bar;
};

/// Field height (world units) of course row `index`, counted from the top from 0.
constexpr float RowHeight(int index) {
  return game_scene::topRowY - game_scene::rowSpacing * static_cast<float>(index);
}

/// Field height (world units) of pellet slot `index`, halfway above row `index`.
constexpr float PelletSlotHeight(int index) {
  return game_scene::topPelletY - game_scene::rowSpacing * static_cast<float>(index);
}

/// One bar row under `field` at local height `y`: two bars of the course's length and an
/// inactive ring with its trigger volume, children of the row. The returned component lives as
/// long as the row object.
GenerateBarPositions& BuildRow(World& world, GameObject& field, const std::string& name, float y,
                               const RowLook& look = {});

/// Pellet slot `index` under `column`, at its height, drawn in `slimeTint` and eaten through its
/// own trigger volume; it is added to `pellets`'s slots and eats with `pellets.slimeScale`. The
/// returned component lives as long as the slot object.
GeneratePelletPosition& BuildPelletSlot(World& world, GameObject& column, PelletControl& pellets, int index,
                                        Color slimeTint);

}  // namespace gloop
