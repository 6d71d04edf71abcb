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

namespace {

// Every scene says, over all else, when the progress made in it is not being kept.
template <void (*Build)(World&)>
void WithStoreNotice(World& w) {
  Build(w);
  scene_kit::StoreNotice(w);
}

}  // namespace

void RegisterGameScenes(SceneRegistry& registry) {
  registry.Register(kLogoScene, "LogoScene", WithStoreNotice<BuildLogoScene>);
  registry.Register(kEntryPromptScene, "EntryPromptScene", WithStoreNotice<BuildEntryPromptScene>);
  registry.Register(kGameScene, "GameScene", WithStoreNotice<BuildGameScene>);
  registry.Register(kShopScene, "ShopScene", WithStoreNotice<BuildShopScene>);
  RegisterGameArt(registry.pictures());
  RegisterSlimeArt(registry.pictures());
  RegisterShopArt(registry.pictures());
  RegisterFrontEndArt(registry.pictures());
  RegisterFrontEndSounds(registry.sounds());
  RegisterMenuArt(registry.pictures());
  RegisterGameSounds(registry.sounds());
}

}  // namespace gloop
