#include "scenes/Scenes.h"

#include "scenes/GameArt.h"
#include "scenes/GameScene.h"
#include "scenes/GameSounds.h"
#include "scenes/SlimeArt.h"
#include "scenes/ShopArt.h"
#include "scenes/ShopScene.h"

namespace gloop {

void RegisterGameScenes(SceneRegistry& registry) {
  registry.Register(kGameScene, "GameScene", BuildGameScene);
  registry.Register(kShopScene, "ShopScene", BuildShopScene);
  RegisterGameArt(registry.pictures());
  RegisterSlimeArt(registry.pictures());
  RegisterShopArt(registry.pictures());
  RegisterGameSounds(registry.sounds());
}

}  // namespace gloop
