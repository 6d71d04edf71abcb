#pragma once
// The game scene's first-run tutorial and its two hints.
namespace gloop {

class SlimeControl;
class Tutorial;
class World;

/// Builds the tutorial over `slime`: the drag hint shown, the tap hint hidden, both under the
/// tutorial's object so they go with it.
Tutorial& BuildGameSceneTutorial(World& world, SlimeControl& slime);

}  // namespace gloop
