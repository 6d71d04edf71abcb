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

namespace gloop {
namespace {

namespace data = game_scene;

template <class T>
T* Found(World& w, const char* path) {
  GameObject* o = w.Find(path);
  return o ? o->Get<T>() : nullptr;
}

UiRect& Place(GameObject& o, const data::UiPlace& p) {
  auto& rect = o.Add<UiRect>();
  rect.anchor = p.anchor;
  rect.offset = p.offset;
  rect.size = p.size;
  rect.sortingOrder = data::offerOrder;
  return rect;
}

UiLabel& Label(World& w, GameObject& parent, const char* name, const data::UiPlace& p, Color color,
               std::string text = {}) {
  auto& o = w.Create(name, &parent);
  Place(o, p);
  auto& label = o.Add<UiLabel>();
  label.fontSize = p.fontSize;
  label.color = color;
  label.text = std::move(text);
  return label;
}

UiButton& Control(World& w, GameObject& parent, const char* name, const data::UiPlace& p, Color color, const char* text,
                  Color textColor) {
  auto& o = w.Create(name, &parent);
  Place(o, p);
  auto& image = o.Add<UiImage>();
  image.picture = {"menuButton"};
  image.color = color;
  auto& button = o.Add<UiButton>();
  Label(w, o, "Text", {{0.5f, 0.5f}, {0, 0}, p.size, p.fontSize}, textColor, text);
  return button;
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
  Place(offer, data::offerShade);
  auto& shade = offer.Add<UiImage>();
  shade.picture = {"menuBackdrop"};
  shade.color = data::offerShadeColor;
  offer.Add<UiButton>();
  offer.Add<AdMenu>().menu = &menu;
  menu.watchAdMenuUI = &offer;

  auto& panel = w.Create("Panel", &offer);
  Place(panel, data::offerPanel);
  auto& panelImage = panel.Add<UiImage>();
  panelImage.picture = {"menuCard"};
  panelImage.color = data::offerPanelColor;
  Label(w, panel, "Title", data::offerTitle, data::offerTitleColor, data::offerTitleText);
  Label(w, panel, "Subtitle", data::offerSubtitle, data::offerSubtitleColor, data::offerSubtitleText);
  auto& gem = w.Create("GemIcon", &panel);
  Place(gem, data::offerGemIcon);
  auto& gemImage = gem.Add<UiImage>();
  gemImage.picture = {"gem"};
  gemImage.color = data::gemColor;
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
