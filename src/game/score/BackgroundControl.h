#pragma once
// The game scene's colour scheme: one colour for the camera's clear colour and the two side
// borders, and seven times it for the bars' shared material. Milestones turn it smoothly to
// their own colour, step by fixed step.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Render.h"

namespace gloop {

class Camera;

class BackgroundControl : public Component, public SingleInstance<BackgroundControl> {
 public:
  GLOOP_COMPONENT(BackgroundControl)

  /// The side borders, the camera and the bars' material (scene data).
  SpriteRenderer* LeftBorder = nullptr;
  SpriteRenderer* RightBorder = nullptr;
  Camera* mainCam = nullptr;
  MaterialRef barMaterial;
  /// The colour the scene starts in (scene data).
  Color defaultColor{0, 0, 0, 1};
  /// How many turns have been asked for in this scene.
  int colorTransitionCalls = 0;

  void Awake() override { RegisterInstance(); }
  void Start() override;
  void FixedUpdate() override;
  /// Shows `clr` at once: borders and clear colour in it, the bars in seven times it.
  void setColor(Color clr);
  /// Starts a turn towards `clr` from the colour reached so far; it lasts 52 fixed steps.
  void StartColorTransition(Color clr);
  bool transitionRunning() const { return needTransition; }
  float lerp() const { return lerpValue; }
  Color targetColor() const { return nextColor; }
  void DumpState(StateWriter& w) const override;

 private:
  bool needTransition = false;
  float lerpValue = 0;
  Color prevColor{};
  Color nextColor{};
};

}  // namespace gloop
