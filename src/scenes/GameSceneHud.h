#pragma once
// The game scene's heads-up display: the score tracker with its milestones, the top band with the
// best score, the combo of a flight and the wallet. Numbers, colours and places in GameSceneData.h.

namespace gloop {

class BarControl;
class GameObject;
class GemCounter;
class ScoreTracker;
class SlimeControl;
class World;

/// The run's score, reached by `slime` and `bars`, with the milestones and their messages, and
/// the milestones' colours kept clear of the slime's stored colour. The tracker lives as long as
/// its object.
ScoreTracker& BuildScoreTracker(World& world, SlimeControl& slime, BarControl& bars);

/// The band across the top of the screen, then the best score on it; returns the best score's
/// object, which the title fades in and out.
GameObject& BuildHighScore(World& world);

/// The combo display of `slime`'s flights: its number on a canvas and the "×" beside it.
void BuildComboDisplay(World& world, SlimeControl& slime);

/// The game scene's wallet and its gem icon, where flying gems land; both live as long as the scene.
struct Wallet {
  GemCounter& counter;
  GameObject& gemIcon;
};

/// The wallet: the gem icon and its count, stored when the app leaves the foreground.
Wallet BuildWallet(World& world);

}  // namespace gloop
