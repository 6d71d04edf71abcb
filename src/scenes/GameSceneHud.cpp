/*
 * Creates the interface objects of a run and ties them to the game components that use them. Each
 * builder makes an object, adds its component, then hands that component the addresses of the
 * labels it writes to. The score tracker is also linked into the slime and the bars, and the combo
 * display reads the slime, so those have to exist first.
 */
#include "scenes/GameSceneHud.h"

#include <iterator>
#include <string>
#include <utility>

#include "game/course/BarControl.h"
#include "game/rewards/BarCounterIncrementer.h"
#include "game/rewards/GemCounter.h"
#include "game/score/HighScoreDisplay.h"
#include "game/score/ScoreTracker.h"
#include "game/slime/SlimeControl.h"
#include "platform/GameObject.h"
#include "platform/Store.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "scenes/GameSceneData.h"
#include "scenes/MilestonePalette.h"
#include "scenes/SceneKit.h"
#include "scenes/SlimeCatalogue.h"
#include "shop/ShopItem.h"

namespace gloop {
namespace {

namespace data = game_scene;

void PlaceHud(GameObject& o, const data::UiPlace& p) { scene_kit::Place(o, p, data::uiOrder); }

UiLabel& HudLabel(GameObject& o, const data::UiPlace& p, Color color, std::string text = {}) {
  return scene_kit::PlacedLabel(o, p, color, std::move(text), data::uiOrder);
}

}  // namespace

ScoreTracker& BuildScoreTracker(World& w, SlimeControl& slime, BarControl& bars) {
  auto& score = w.Create("ScoreTracker").Add<ScoreTracker>();
  slime.scoreT = &score;
  bars.scoretracker = &score;
  score.MileStones.assign(std::begin(data::MileStones), std::end(data::MileStones));
  // The milestones' colours against the slime's chosen one, so the bars never take its hue.
  const int chosen = w.store().GetInt(ShopItem::colorKey, 0);
  // The stored index counts only inside the catalogue: 0 to `count` - 1 pass, while -1 or `count`
  // itself falls back to entry 0, so a bad stored value never reads outside the table.
  const Color slimeColour = chosen >= 0 && chosen < slime_catalogue::count ? slime_catalogue::colours[chosen].color
                                                                           : slime_catalogue::colours[0].color;
  score.MileStoneColors =
      MilestonePaletteFor(slimeColour, {std::begin(data::MileStoneColors), std::end(data::MileStoneColors)});
  score.milestoneMessages.assign(std::begin(data::milestoneMessages), std::end(data::milestoneMessages));
  return score;
}

GameObject& BuildHighScore(World& w) {
  auto& topBand = w.Create("TopBand");
  scene_kit::Place(topBand, data::topBand, data::topBandOrder).pivot = {0.5f, 1};
  // `Place` has already given the band its `UiRect`, so this `Get` finds one. The flag marks the
  // overlap as meant, since the best score lies on the band.
  topBand.Get<UiRect>()->stacked = true;
  scene_kit::Image(topBand, "topBand", data::topBandColor);
  auto& best = w.Create("HighScore");
  auto& bestLabel = HudLabel(best, data::highScoreLabel, data::highScoreColor);
  bestLabel.align = TextAlign::Left;
  best.Add<HighScoreDisplay>().highscoreText = &bestLabel;
  return best;
}

void BuildComboDisplay(World& w, SlimeControl& slime) {
  auto& comboObj = w.Create("BarCounter");
  auto& combo = comboObj.Add<BarCounterIncrementer>();
  combo.slime = &slime;
  // The number's label sits on the canvas object itself, while the "×" hangs beside it from the
  // display's root, so the component reaches each through its own pointer.
  auto& comboCanvas = w.Create("ComboCanvas", &comboObj);
  combo.canvas = &comboCanvas;
  combo.textLabel = &HudLabel(comboCanvas, data::comboNumber, data::comboColor);
  combo.textLabel->align = TextAlign::Left;
  auto& comboX = w.Create("ComboX", &comboObj);
  HudLabel(comboX, data::comboX, data::comboXColor, data::comboXText).align = TextAlign::Right;
  combo.xText = &comboX;
}

Wallet BuildWallet(World& w) {
  auto& walletObj = w.Create("Gems");
  auto& wallet = walletObj.Add<GemCounter>();
  wallet.saveOnLeaveForeground = true;
  auto& gemIcon = w.Create("GemIcon", &walletObj);
  PlaceHud(gemIcon, data::gemIcon);
  auto& gemImage = gemIcon.Add<UiImage>();
  gemImage.picture = {"gemIcon"};
  gemImage.color = data::gemColor;
  auto& gemLabel = w.Create("GemLabel", &walletObj);
  wallet.gemText = &HudLabel(gemLabel, data::gemLabel, data::gemLabelColor);
  // Right aligned, the count keeps its right edge and grows to the left: 9 and 1000 end at the
  // same place.
  wallet.gemText->align = TextAlign::Right;
  wallet.gemText->mustRead = true;
  return {wallet, gemIcon};
}

}  // namespace gloop
