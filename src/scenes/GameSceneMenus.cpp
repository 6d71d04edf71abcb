// The offer panel is built inactive: the death menu shows it at one death in four. Its
// dimmed backdrop is a control of its own that does nothing, so a stray tap beside the panel
// reaches no control under it; the answers are "Watch", "No thanks" and the corner's close mark.
#include "scenes/GameSceneMenus.h"

#include <string>

#include "frontend/InterfaceBloom.h"
#include "game/rewards/AdManager.h"
#include "game/rewards/AdMenu.h"
#include "game/rewards/DeathMenu.h"
#include "game/rewards/EffectTrigger.h"
#include "game/score/BackgroundControl.h"
#include "game/score/ScoreTracker.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "scenes/BuildSettings.h"
#include "scenes/GameSceneData.h"
#include "scenes/SceneKit.h"

namespace gloop {
namespace {

namespace data = game_scene;

template <class T>
T* Found(World& w, const char* path) {
  GameObject* o = w.Find(path);
  return o ? o->Get<T>() : nullptr;
}

// Everything on the offer panel draws at its order, over the game's interface.
UiRect& Place(GameObject& o, const data::UiPlace& p) { return scene_kit::Place(o, p, data::offerOrder); }

UiLabel& Label(World& w, GameObject& parent, const char* name, const data::UiPlace& p, Color color,
               std::string text = {}) {
  return scene_kit::PlacedLabel(w.Create(name, &parent), p, color, std::move(text), data::offerOrder);
}

UiButton& Control(World& w, GameObject& parent, const char* name, const data::UiPlace& p, Color color, const char* text,
                  Color textColor) {
  return scene_kit::Control(w, parent, name, "Text", p, {"menuButton", color, text, textColor}, data::offerOrder);
}

void WireBackground(World& w) {
  auto* background = Found<BackgroundControl>(w, "Background");
  if (!background) return;
  background->LeftBorder = Found<SpriteRenderer>(w, "LeftBorder");
  background->RightBorder = Found<SpriteRenderer>(w, "RightBorder");
  background->mainCam = Found<Camera>(w, "CameraRig/Main Camera");
  if (auto* bar = Found<SpriteRenderer>(w, "Bars/Row0/Bar1")) background->barMaterial = bar->material;
  background->defaultColor = data::defaultBackground;
}

}  // namespace

DeathMenu& BuildGameSceneMenus(World& w) {
  WireBackground(w);

  auto& menuObj = w.Create("DeathMenu");
  auto& menu = menuObj.Add<DeathMenu>();
  menu.scoretracker = Found<ScoreTracker>(w, "ScoreTracker");

  auto& ads = w.Create("AdManager").Add<AdManager>();
  ads.gameID = build_settings::adGameId;
  ads.rewardedVideoPlacementId = build_settings::adPlacement;
  ads.deathMenu = &menu;

  // ---- the offer panel.
  auto& offer = w.Create("WatchAdMenu", &menuObj);
  scene_kit::FullScreenBackdrop(Place(offer, data::offerShade));
  scene_kit::Image(offer, "menuBackdrop", data::offerShadeColor);
  offer.Add<UiButton>();
  offer.Add<AdMenu>().menu = &menu;
  menu.watchAdMenuUI = &offer;

  auto& panel = w.Create("Panel", &offer);
  Place(panel, data::offerPanel);
  scene_kit::Image(panel, "menuCard", data::offerPanelColor);
  Label(w, panel, "Title", data::offerTitle, data::offerTitleColor, data::offerTitleText);
  Label(w, panel, "Subtitle", data::offerSubtitle, data::offerSubtitleColor, data::offerSubtitleText);
  auto& gem = w.Create("GemIcon", &panel);
  Place(gem, data::offerGemIcon);
  scene_kit::Image(gem, "gem", data::gemColor);
  auto& reward = Label(w, panel, "Reward", data::offerReward, data::offerRewardColor);
  reward.align = TextAlign::Left;
  menu.rewardText = &reward;

  Control(w, panel, "AdYes", data::offerYes, data::offerYesColor, data::offerYesText, data::offerYesTextColor).onPress =
      [&menu] { menu.YesAD(); };
  Control(w, panel, "AdNo", data::offerNo, data::offerNoColor, data::offerNoText, data::offerNoTextColor).onPress =
      [&menu] { menu.NoAD(); };
  auto* endMenu = offer.Get<AdMenu>();
  Control(w, panel, "AdClose", data::offerClose, data::offerNoColor, data::offerCloseText, data::offerNoTextColor)
      .onPress = [endMenu] { endMenu->endMenu(); };
  // Open, the offer dims the glow of the course like every other panel.
  offer.Add<InterfaceBloom>();
  offer.SetActive(false);
  return menu;
}

}  // namespace gloop
