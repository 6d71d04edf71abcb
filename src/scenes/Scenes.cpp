#include "scenes/Scenes.h"

#include "scenes/GameScene.h"

namespace gloop {

void RegisterGameScenes(SceneRegistry& registry) { registry.Register(kGameScene, "GameScene", BuildGameScene); }

}  // namespace gloop
