#include "scenes/ShopScene.h"

#include <string>
#include <utility>
#include <vector>

#include "frontend/BackButton.h"
#include "game/rewards/GemCounter.h"
#include "platform/Animation.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "scenes/SceneBursts.h"
#include "scenes/SceneKit.h"
#include "scenes/ShopSceneData.h"
#include "scenes/SlimeCatalogue.h"
#include "services/ShopAudioController.h"
#include "shop/InterfacePin.h"
#include "shop/PurchaseWindowScript.h"
#include "shop/ShopControl.h"
#include "shop/ShopEffects.h"
#include "shop/ShopItem.h"
#include "shop/ShopPriceText.h"
#include "shop/WindowOverlayer.h"

namespace gloop {
namespace {

namespace data = shop_scene;
namespace cat = slime_catalogue;

using scene_kit::Image;
using scene_kit::Place;
using scene_kit::PlacedLabel;

// A pill-shaped control with its word on it.
UiButton& Control(World& w, const std::string& name, GameObject* parent, const data::UiPlace& p, Color color,
                  const char* text, int order) {
  auto& o = w.Create(name, parent);
  Place(o, p, order);
  Image(o, "shopPill", color);
  auto& button = scene_kit::Button(o);
  auto& word = w.Create("Text", &o);
  PlacedLabel(word, {{0.5f, 0.5f}, {0, 0}, p.size, p.fontSize}, data::buttonTextColor, text).mustRead = true;
  return button;
}

// The selection marker: a gold frame behind the item's picture and price.
GameObject& BuildMarker(World& w) {
  auto& o = w.Create("Selected");
  Place(o, {{0.5f, 0.5f}, {0, 0}, data::markerSize, 0}).stacked = true;
  Image(o, "shopMarker", data::markerColor);
  return o;
}

// A locked item's price: the faint shape of the colour in its tier's look, a gem and the number
// still to pay.
Template PriceLabel(Color colour, const char* picture) {
  return [colour, picture](World& w) -> GameObject& {
    auto& o = w.Create("Price");
    Place(o, {{0.5f, 0.5f}, {0, 0}, data::itemSize, 0});
    auto& price = o.Add<ShopPriceText>();
    price.redColor = data::redColor;
    price.normalColor = data::normalColor;
    auto& shape = w.Create("Silhouette", &o);
    Place(shape, data::swatch);
    Color faint = colour;
    faint.a = data::silhouetteStrength;
    Image(shape, picture, faint);
    auto& gem = w.Create("PriceGem", &o);
    Place(gem, data::priceGem);
    Image(gem, "gem", data::gemColor);
    auto& amount = w.Create("Amount", &o);
    // The template's own colour is the normal one: an affordable item keeps it until a flush.
    price.textLabel = &PlacedLabel(amount, data::priceAmount, data::normalColor, "");
    price.textLabel->align = TextAlign::Left;
    return o;
  };
}

GameObject& BuildFlyingGem(World& w) {
  auto& o = w.Create("PayingGem");
  Place(o, {{0, 0}, {0, 0}, data::flyingGemSize, 0}, data::flightOrder).stacked = true;
  Image(o, "gem", data::gemColor);
  o.Add<InterfacePin>();
  return o;
}

// The unlock burst swells and fades over the bought item, then goes.
GameObject& BuildUnlockBurst(World& w) {
  auto& o = w.Create("UnlockBurst");
  Place(o, {{0, 0}, {0, 0}, data::burstSize, 0}, data::flightOrder).stacked = true;
  Image(o, "shopBurst", data::burstColor);
  o.Add<InterfacePin>();
  o.Add<Animator>().controller = scene_bursts::BurstAnimation(
      {"Burst", data::burstLength, AnimTrack::Property::UiScale, {{0, 0.2f}, {0.4f, 1}, {1, 1.3f}},
       {{0, 1}, {0.5f, 0.9f}, {1, 0}}},
      {{data::burstLength, [](GameObject& self) { self.world().Destroy(self); }}});
  return o;
}

// The camera: the paying gems fly in its world units, from under the wallet at the top.
void BuildShopCamera(World& w) {
  auto& camObj = w.Create("Main Camera");
  camObj.localPosition = data::cameraPosition;
  auto& cam = camObj.Add<Camera>();
  cam.orthographicSize = data::orthographicSize;
  cam.keepTop = true;
  cam.clearColor = data::background;
}

// The sound service, awake before anything plays.
void BuildShopAudio(World& w) {
  auto& audioObj = w.Create("ShopAudio");
  auto& audio = audioObj.Add<ShopAudioController>();
  audio.colorSelectSource = &w.Create("colorSelectSource", &audioObj).Add<AudioPlayer>();
  audio.itemUnlockSource = &w.Create("itemUnlockSource", &audioObj).Add<AudioPlayer>();
  audio.gemPopSource = &w.Create("gemPopSource", &audioObj).Add<AudioPlayer>();
  audio.backButtonSource = &w.Create("backButtonSource", &audioObj).Add<AudioPlayer>();
}

// The wallet, before the items: each reads the balance when it is enabled. It never
// stores on leaving the foreground, since its store is below its label while a price is paid.
GemCounter& BuildShopWallet(World& w) {
  auto& walletObj = w.Create("Gems");
  auto& wallet = walletObj.Add<GemCounter>();
  wallet.saveOnLeaveForeground = false;
  auto& gemIcon = w.Create("GemIcon", &walletObj);
  Place(gemIcon, data::gemIcon, data::controlOrder);
  Image(gemIcon, "gem", data::gemColor);
  auto& gemLabel = w.Create("GemLabel", &walletObj);
  wallet.gemText = &PlacedLabel(gemLabel, data::gemLabel, data::gemLabelColor, "", data::controlOrder);
  wallet.gemText->align = TextAlign::Left;
  return wallet;
}

// Where the grid puts its rows and headings, from its top edge down: a tier's heading, then its
// rows, and the hint last.
struct GridLayout {
  static constexpr int rows = (cat::count + data::columns - 1) / data::columns;
  std::vector<float> rowMiddle = std::vector<float>(rows);
  std::vector<std::pair<const data::Heading*, float>> headingMiddle;
  float height = 0;
};

GridLayout LayOutGrid() {
  GridLayout layout;
  float depth = 0;
  for (int row = 0; row < GridLayout::rows; ++row) {
    for (const auto& h : data::headings)
      if (h.row == row) {
        layout.headingMiddle.push_back({&h, depth + data::headingHeight * 0.5f});
        depth += data::headingHeight;
      }
    layout.rowMiddle[row] = depth + data::itemSize.y * 0.5f;
    depth += data::itemSize.y + data::rowGap;
  }
  layout.height = depth + data::hintHeight;
  return layout;
}

// Catalogue item `i` on its tile in the grid, at its row's middle `rowMiddle`: its name, its
// colour's swatch, and what it shows when locked or chosen.
ShopItem& BuildShopItem(World& w, GameObject& grid, int i, float rowMiddle) {
  const auto& colour = cat::colours[i];
  auto& o = w.Create("Item" + std::to_string(i), &grid);
  const int col = i % data::columns;
  Place(o, {{0.5f, 1}, {data::columnPitch * static_cast<float>(col - data::columns / 2), -rowMiddle}, data::itemSize, 0});
  Image(o, "shopTile", data::tileColor);
  auto& button = o.Add<UiButton>();
  auto& item = o.Add<ShopItem>();
  button.onPress = [&item] { item.Click(); };
  item.button = &button;
  item.itemIndex = i;
  item.Price = colour.price;
  item.priceText = PriceLabel(colour.color, data::SwatchPicture(i));
  item.selectedGraphic = BuildMarker;
  auto& name = w.Create("Name", &o);
  PlacedLabel(name, data::itemName, data::itemNameColor, colour.name);
  auto& swatch = w.Create("Swatch", &o);
  Place(swatch, data::swatch);
  Image(swatch, data::SwatchPicture(i), colour.color);
  item.spriteGraphic = &swatch;
  return item;
}

// The catalogue and its items, in index order, on the grid.
void BuildCatalogue(World& w) {
  auto& shopObj = w.Create("Shop");
  auto& shop = shopObj.Add<ShopControl>();
  auto& body = w.Create("Body", &shopObj);
  auto& bodyRect = Place(body, {}, data::itemOrder);
  bodyRect.fill = true;
  bodyRect.padding = {0, data::topBarHeight, 0, data::bottomMargin};
  auto& grid = w.Create("Grid", &body);
  const GridLayout layout = LayOutGrid();
  Place(grid, {{0.5f, 0.5f}, {0, 0}, {data::columnPitch * data::columns, layout.height}, 0}).shrinkToFit = true;
  for (const auto& [h, middle] : layout.headingMiddle) {
    auto& o = w.Create(std::string("Heading") + h->text, &grid);
    PlacedLabel(o, {{0.5f, 1}, {0, -middle}, {1000, data::headingHeight}, data::headingFontSize}, data::headingColor,
                h->text);
  }
  auto& hint = w.Create("Hint", &grid);
  PlacedLabel(hint, {{0.5f, 0}, {0, data::hintHeight * 0.5f}, {1000, data::hintHeight}, data::hintFontSize},
              data::hintColor, data::hintText);
  for (int i = 0; i < cat::count; ++i)
    shop.items.push_back(&BuildShopItem(w, grid, i, layout.rowMiddle[i / data::columns]));
  shop.shopitems_count = static_cast<float>(shop.items.size());
}

// The paying animation.
void BuildPayingAnimation(World& w, GemCounter& wallet) {
  auto& effects = w.Create("ShopEffects").Add<ShopEffects>();
  effects._gemSprite = BuildFlyingGem;
  effects._unlockAnim = BuildUnlockBurst;
  effects.gCounter = &wallet;
}

// The back control; it stays on while the purchase window is open.
void BuildBackControl(World& w) {
  auto& backObj = w.Create("BackButton");
  auto& back = backObj.Add<BackButton>();
  // The back control has a sound of its own (the shop's cue 3) in place of the common tick.
  UiButton& backButton =
      Control(w, "Back", &backObj, data::backControl, data::buttonColor, data::backText, data::controlOrder);
  backButton.pressSound = nullptr;
  backButton.onPress = [&back] { back.Pressed(); };
}

// The purchase window, hidden until a question is asked.
void BuildPurchaseWindow(World& w) {
  auto& overlayObj = w.Create("WindowOverlayer");
  auto& overlayer = overlayObj.Add<WindowOverlayer>();
  auto& windowObj = w.Create("PurchaseWindow", &overlayObj);
  scene_kit::FullScreenBackdrop(Place(windowObj, {}, data::windowOrder));
  Image(windowObj, "shopFlat", data::dimColor);
  auto& window = windowObj.Add<PurchaseWindowScript>();
  auto& panel = w.Create("Panel", &windowObj);
  Place(panel, data::panel);
  Image(panel, "shopPanel", data::panelColor);
  auto& questionGem = w.Create("QuestionGem", &panel);
  Place(questionGem, data::questionGem);
  Image(questionGem, "gem", data::gemColor);
  auto& questionObj = w.Create("Question", &panel);
  window.gemAmountText = &PlacedLabel(questionObj, data::question, data::questionColor, "");
  window.gemAmountText->align = TextAlign::Left;
  window.gemAmountText->mustRead = true;
  auto& promptObj = w.Create("Prompt", &panel);
  PlacedLabel(promptObj, data::prompt, data::promptColor, data::promptText);
  Control(w, "Yes", &panel, data::yesControl, data::yesColor, data::yesText, 0).onPress = [&window] {
    window.yesSelect();
  };
  Control(w, "No", &panel, data::noControl, data::noColor, data::noText, 0).onPress = [&window] { window.noSelect(); };
  overlayer.purchaseWindow = &window;
  overlayer.purchaseWindowObject = &windowObj;
  windowObj.SetActive(false);
}

}  // namespace

void BuildShopScene(World& w) {
  BuildShopCamera(w);
  BuildShopAudio(w);
  GemCounter& wallet = BuildShopWallet(w);
  BuildCatalogue(w);
  BuildPayingAnimation(w, wallet);
  BuildBackControl(w);
  BuildPurchaseWindow(w);
}

}  // namespace gloop
