/*
 * Puts a pill with a word on it into the game scene and passes its press to a `ShopButton` that
 * holds the shop scene's index.
 */
#include "scenes/GameSceneShop.h"

#include "frontend/ShopButton.h"
#include "platform/GameObject.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "scenes/ShopSceneData.h"

namespace gloop {

namespace {
// Left of the gem count (which spans 720 to 940 pixels of the top band) and level with it.
constexpr Vec2 kAnchor{1, 1};
// Measured from the top right corner. A wider pill or a smaller shift must still end before the
// gem count begins.
constexpr Vec2 kOffset{-450, -90};
constexpr Vec2 kSize{150, 84};
constexpr float kFontSize = 46;
constexpr const char* kText = "SHOP";
constexpr int kOrder = 20;
}  // namespace

void BuildGameSceneShop(World& w) {
  auto& o = w.Create("ShopButton");
  auto& shop = o.Add<ShopButton>();
  shop.shopSceneIndex = kShopScene;
  auto& control = w.Create("Shop", &o);
  auto& rect = control.Add<UiRect>();
  rect.anchor = kAnchor;
  rect.offset = kOffset;
  rect.size = kSize;
  rect.sortingOrder = kOrder;
  auto& image = control.Add<UiImage>();
  image.picture = {"shopPill"};
  image.color = shop_scene::buttonColor;
  // The lambda keeps a reference to `shop`, which sits on the control's parent object, so the
  // parent must not go before the control.
  scene_kit::Button(control).onPress = [&shop] { shop.Pressed(); };
  auto& word = w.Create("Text", &control);
  auto& wordRect = word.Add<UiRect>();
  wordRect.size = kSize;
  auto& label = word.Add<UiLabel>();
  label.text = kText;
  label.fontSize = kFontSize;
  label.color = shop_scene::buttonTextColor;
  label.mustRead = true;
}

}  // namespace gloop
