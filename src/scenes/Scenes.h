#pragma once
// Every scene of the game by build index, with its builder. The builders and all the scene
// data (tuning numbers, colours, texts, prices) live in this folder.
#include "platform/Scenes.h"

namespace gloop {

enum SceneIndex { kLogoScene = 0, kEntryPromptScene = 1, kGameScene = 2, kShopScene = 3 };

/// Registers the scenes built so far, with the recipes of their pictures and sounds.
void RegisterGameScenes(SceneRegistry& registry);

}  // namespace gloop
