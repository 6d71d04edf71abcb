#pragma once
// Scene 1: the entry prompt, a question with a yes and a no control.

namespace gloop {

class World;

/// Builds the entry prompt: a camera, the panel with the question and its two controls, the
/// "Load" animation and `YesNoSelect` with its sound player.
void BuildEntryPromptScene(World& world);

}  // namespace gloop
