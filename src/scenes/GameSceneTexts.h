#pragma once
// The game scene's texts: the number beside every bar row, and the death and milestone texts
// that float over the play field, with their animations. Numbers and words in GameSceneData.h.

namespace gloop {

class BarControl;
class GameObject;
class TextMaker;
class World;

/// The row labels under the bar field `field`, one beside each of `bars`'s rows and numbered as
/// they are; they become `bars.scores`. Call it after the rows are built.
void BuildRowLabels(World& world, GameObject& field, BarControl& bars);

/// The spawner of the floating texts, with both templates, on a root object at the origin. The
/// returned component lives as long as its object.
TextMaker& BuildTextMaker(World& world);

/// The death text template: a `DeathText` with the scene's two lists of lines, its label, and
/// an animator that plays the "Centre" or either "Right" variant and then destroys the copy.
GameObject& BuildDeathText(World& world);

/// The milestone text template, at its place over the play field: a `MilestoneText`, its label,
/// and an animator whose "State" 1 or 2 picks one of two clips that end by destroying the copy.
GameObject& BuildMilestoneText(World& world);

}  // namespace gloop
