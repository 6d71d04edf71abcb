#pragma once
// The pause menu of the game scene: a pause control in the top band opens a panel that holds
// the slime still, switches sound and vibration (both remembered in the store) and opens the
// game's store page. Leaving the foreground during play opens it too; only the player resumes.
#include <string>

#include "platform/Component.h"
#include "platform/Render.h"

namespace gloop {

class GameObject;
class SlimeControl;
class UiButton;
class UiImage;

class PauseMenu : public Component {
 public:
  GLOOP_COMPONENT(PauseMenu)

  /// The panel; hidden when the scene loads.
  GameObject* pauseMenuUI = nullptr;
  SlimeControl* slimeControl = nullptr;
  /// The control in the top band that opens the panel.
  UiButton* pauseButton = nullptr;
  /// The panel's backdrop, pressable only while the panel is open.
  UiButton* backgroundButton = nullptr;
  Picture EnabledSound, DisabledSound;
  Picture EnabledVibaration, DisabledVibaration;
  UiImage* audioImage = nullptr;
  UiImage* vibrationImage = nullptr;
  /// The address the rating control opens (a build setting, through the scene data).
  std::string storeUrl;

  bool soundOn = true;
  bool vibrationOn = true;
  /// The slime's `isInteractive` when the menu opened.
  bool prevInteractive = true;

  void Start() override;
  void OnLeaveForeground() override;
  void DumpState(StateWriter& w) const override;
  void ListContent(ContentNames& names) const override;

  /// Opens the panel and holds the slime still. Does nothing while the panel is already open,
  /// so a second call cannot overwrite what the first saved.
  void PauseGame();
  /// Closes the panel and gives the slime back as it was; a drag it was in is dropped.
  void resumePress();
  void audioPress();
  void vibratePress();
  void ratingPress();
  void setButton(bool state);
  /// Whether the panel is shown.
  bool isOpen() const;

  static int boolToInt(bool value) { return value ? 1 : 0; }
  void setSoundImage(bool value);
  void setVibrationImage(bool value);
};

}  // namespace gloop
