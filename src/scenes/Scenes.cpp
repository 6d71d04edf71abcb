#include "scenes/Scenes.h"

#include "scenes/EntryPromptScene.h"
#include "scenes/FrontEndArt.h"
#include "scenes/GameArt.h"
#include "scenes/GameScene.h"
#include "scenes/GameSounds.h"
#include "scenes/LogoScene.h"
#include "scenes/MenuArt.h"
#include "scenes/SceneKit.h"
#include "scenes/ShopArt.h"
#include "scenes/ShopScene.h"
#include "scenes/SlimeArt.h"

namespace gloop {

void RegisterGameScenes(SceneRegistry& registry) {
  registry.Register(kLogoScene, "LogoScene", BuildLogoScene);
  registry.Register(kEntryPromptScene, "EntryPromptScene", BuildEntryPromptScene);
  registry.Register(kGameScene, "GameScene", BuildGameScene);
  registry.Register(kShopScene, "ShopScene", BuildShopScene);
  // Every scene says, over all else, when the progress made in it is not being kept: from its
  // first frame, and from the frame after a save fails while it plays.
  registry.WatchStore(scene_kit::StoreNotice);
  RegisterGameArt(registry.pictures());
  RegisterSlimeArt(registry.pictures());
  RegisterShopArt(registry.pictures());
  RegisterFrontEndArt(registry.pictures());
  RegisterFrontEndSounds(registry.sounds());
  RegisterMenuArt(registry.pictures());
  RegisterGameSounds(registry.sounds());
}

}  // namespace gloop
