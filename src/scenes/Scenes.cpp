#include "scenes/Scenes.h"

#include "scenes/GameArt.h"
#include "scenes/GameScene.h"
#include "scenes/GameSounds.h"

namespace gloop {

void RegisterGameScenes(SceneRegistry& registry) {
  registry.Register(kGameScene, "GameScene", BuildGameScene);
  RegisterGameArt(registry.pictures());
  RegisterGameSounds(registry.sounds());
}

}  // namespace gloop
