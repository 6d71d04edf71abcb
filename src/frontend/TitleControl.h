#pragma once
// The title over the game scene: the game's name and the best score, until the player's first
// drag. A drag counts once the finger is more than 1 world unit from where it was first seen, so
// a slow pull counts as much as a fast one and a tap that stays put dismisses nothing. The
// overlay only watches: the slime reads the same touches in the same frames.
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace gloop {

class Animator;
class Camera;
class GameObject;
class UiLabel;
class UiRect;

class TitleControl : public Component {
 public:
  GLOOP_COMPONENT(TitleControl)

  /// How far (world units) the finger must move from its anchor to dismiss the title.
  static constexpr float dismissDistance = 1.0f;

  /// The overlay's animations, with `exitTrigger`; its exit clip calls `EndTitle` at its end.
  Animator* anim = nullptr;
  /// The main camera's animations, with `cameraTrigger`.
  Animator* camAnim = nullptr;
  /// Converts the touch to the world.
  Camera* mainCam = nullptr;
  /// Shows the stored best score, the number alone.
  UiLabel* highscoreText = nullptr;
  /// The last run's score: its column (shown only once a run has ended), and its number.
  GameObject* lastScore = nullptr;
  UiLabel* lastScoreText = nullptr;
  /// The best score's column, moved aside to `pairedOffset` when the last score stands beside it.
  UiRect* bestScore = nullptr;
  Vec2 pairedOffset{};
  /// What the title covers and would repeat (the top bar's best score): hidden while it shows.
  GameObject* hiddenWhileShown = nullptr;
  std::string exitTrigger = "TitleExit";
  std::string cameraTrigger = "TitleCamera";

  /// The dismissing drag has been recognised.
  bool hasTap = false;
  /// A touch is being followed.
  bool hold = false;
  /// Where the followed touch was first seen, world units.
  Vec2 initPos{};
  /// Where the touch is this frame, world units.
  Vec2 curPos{};

  void Start() override;
  void Update() override;
  /// Reads touch 0 into `curPos`; whether at least one touch is down.
  bool touchDown();
  /// Removes the overlay; called by the end of its exit clip.
  void EndTitle();
  void DumpState(StateWriter& w) const override;
};

}  // namespace gloop
