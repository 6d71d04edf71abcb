#pragma once
// One pellet slot: a growth pellet or a gem, placed on a smooth noise line across the field.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Render.h"

namespace gloop {

class PelletControl;

class GeneratePelletPosition : public Component {
 public:
  GLOOP_COMPONENT(GeneratePelletPosition)

  GameObject* pellet = nullptr;  // the slot's visible object (expected: this object)
  SpriteRenderer* spriterenderer = nullptr;
  PelletControl* pelletcontroller = nullptr;
  float pos = 0;  // world x
  bool isGem = false;
  Picture gemSprite{"gem"};
  Picture pelletSprite{"pellet"};
  Color gemColor{1, 1, 1, 1};
  Color slimeColor{1, 1, 1, 1};  // taken from the renderer at start

  void Start() override;
  /// Fresh random content: gem or pellet, at a noise-driven x.
  void GeneratePosition();
  /// Stores `pos` and moves the pellet to world x = `pos`.
  void SetPosition(float pos);
  /// Hides the slot (an eaten pellet, or a growth pellet for a big slime).
  void makeInvisible();
  bool isActive() const;
  void DumpState(StateWriter& w) const override;
  void ListContent(ContentNames& names) const override {
    names.pictures.push_back(gemSprite.name);
    names.pictures.push_back(pelletSprite.name);
  }

 private:
  /// Copies the column's gem chance and the slime's tint, once.
  void TakeSceneSettings();
  float GemPercentChance = 0;
  bool settingsTaken_ = false;
};

}  // namespace gloop
