/*
 * Registers the game scene's builder under its build index and fills the registry's picture and
 * sound libraries with their recipes.
 */
#include "scenes/Scenes.h"

#include "scenes/GameArt.h"
#include "scenes/GameScene.h"
#include "scenes/GameSounds.h"
#include "scenes/MenuArt.h"

namespace gloop {

void RegisterGameScenes(SceneRegistry& registry) {
  registry.Register(kGameScene, "GameScene", BuildGameScene);
  RegisterGameArt(registry.pictures());
  RegisterMenuArt(registry.pictures());
  RegisterGameSounds(registry.sounds());
}

}  // namespace gloop
