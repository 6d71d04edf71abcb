#include "scenes/GameScenePause.h"

#include <string>

#include "frontend/InterfaceBloom.h"
#include "frontend/PauseMenu.h"
#include "platform/GameObject.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "scenes/BuildSettings.h"
#include "scenes/MenuData.h"
#include "scenes/SceneKit.h"

namespace gloop {
namespace {

namespace data = menu_data;

using scene_kit::Image;
using scene_kit::Label;
using scene_kit::Place;

// One round settings key with its picture and caption under it; returns the picture's image.
UiImage& SettingsKey(World& w, GameObject& card, const char* name, float x, const char* picture, Color iconColor,
                     const char* caption, std::function<void()> press) {
  auto& key = w.Create(name, &card);
  Place(key, {{0.5f, 1}, {x, data::settingsRowY}, data::settingsKeySize, 0}, data::panelOrder);
  Image(key, "menuKey", data::keyColor);
  scene_kit::Button(key).onPress = std::move(press);
  auto& icon = w.Create("Icon", &key);
  Place(icon, {{0.5f, 0.5f}, {0, 0}, data::settingsIconSize, 0}, data::panelOrder);
  auto& image = Image(icon, picture, iconColor);
  auto& text = w.Create("Caption", &key);
  Place(text, data::settingsCaption, data::panelOrder);
  Label(text, caption, data::settingsCaption.fontSize, data::captionColor);
  return image;
}

// The pause control in the corner of the play field.
void BuildPauseButton(World& w, GameObject& menuObj, PauseMenu& menu) {
  auto& pause = w.Create("PauseButton", &menuObj);
  Place(pause, data::pauseButton, game_scene::uiOrder);
  Image(pause, "pauseIcon", data::pauseButtonColor);
  menu.pauseButton = &scene_kit::Button(pause);
  menu.pauseButton->onPress = [&menu] { menu.PauseGame(); };
}

// The panel: a backdrop over the whole screen that dims the game (a press on it resumes, as a
// press beside a phone's dialog closes it), and the card on it. It counts as an open panel for
// the camera's glow.
GameObject& BuildPausePanel(World& w, GameObject& menuObj, PauseMenu& menu) {
  auto& panel = w.Create("PauseMenuUI", &menuObj);
  scene_kit::FullScreenBackdrop(Place(panel, {}, data::panelOrder));
  Image(panel, "menuBackdrop", data::backdropColor);
  menu.backgroundButton = &scene_kit::Button(panel);
  menu.backgroundButton->interactable = false;
  menu.backgroundButton->onPress = [&menu] { menu.resumePress(); };
  panel.Add<InterfaceBloom>();
  menu.pauseMenuUI = &panel;
  return panel;
}

// The card: its title, the resume control and the three settings keys.
void BuildPauseCard(World& w, GameObject& panel, PauseMenu& menu) {
  auto& card = w.Create("Card", &panel);
  Place(card, data::card, data::panelOrder);
  Image(card, "menuCard", data::cardColor);
  // The card takes the presses that miss its controls, so they do not close the menu.
  card.Add<UiButton>();
  auto& title = w.Create("Title", &card);
  Place(title, data::title, data::panelOrder);
  Label(title, data::titleText, data::title.fontSize, data::titleColor);

  auto& resume = w.Create("ResumeButton", &card);
  Place(resume, data::resumeButton, data::panelOrder);
  Image(resume, "menuButton", data::resumeColor);
  scene_kit::Button(resume).onPress = [&menu] { menu.resumePress(); };
  auto& resumeText = w.Create("Label", &resume);
  Place(resumeText, data::resumeLabel, data::panelOrder);
  Label(resumeText, data::resumeText, data::resumeLabel.fontSize, data::resumeTextColor).mustRead = true;

  const float dx = data::settingsSpacing;
  menu.audioImage = &SettingsKey(w, card, "SoundButton", -dx, "soundOn", data::iconColor, data::soundCaption,
                                 [&menu] { menu.audioPress(); });
  menu.vibrationImage = &SettingsKey(w, card, "VibrationButton", 0, "vibrationOn", data::iconColor,
                                     data::vibrationCaption, [&menu] { menu.vibratePress(); });
  SettingsKey(w, card, "RatingButton", dx, "star", data::starColor, data::ratingCaption,
              [&menu] { menu.ratingPress(); });
}

}  // namespace

PauseMenu& BuildGameScenePause(World& w, SlimeControl& slime) {
  auto& menuObj = w.Create("PauseMenu");
  auto& menu = menuObj.Add<PauseMenu>();
  menu.slimeControl = &slime;
  menu.storeUrl = build_settings::storeUrl;  // the build setting GLOOP_STORE_URL
  menu.EnabledSound = {"soundOn"};
  menu.DisabledSound = {"soundOff"};
  menu.EnabledVibaration = {"vibrationOn"};
  menu.DisabledVibaration = {"vibrationOff"};

  BuildPauseButton(w, menuObj, menu);
  GameObject& panel = BuildPausePanel(w, menuObj, menu);
  BuildPauseCard(w, panel, menu);
  panel.SetActive(false);
  return menu;
}

}  // namespace gloop
