#include "scenes/Scenes.h"

#include "scenes/GameArt.h"
#include "scenes/GameScene.h"
#include "scenes/GameSounds.h"
#include "scenes/SlimeArt.h"

namespace gloop {

void RegisterGameScenes(SceneRegistry& registry) {
  registry.Register(kGameScene, "GameScene", BuildGameScene);
  RegisterGameArt(registry.pictures());
  RegisterSlimeArt(registry.pictures());
  RegisterGameSounds(registry.sounds());
}

}  // namespace gloop
