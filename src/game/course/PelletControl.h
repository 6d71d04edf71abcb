#pragma once
// The column of pellet slots between the rows: shifts their contents one slot down with every
// row shift and fills the top slot afresh.
#include <vector>

#include "platform/Component.h"

namespace gloop {

class GeneratePelletPosition;
class SpriteRenderer;
class SlimeScaling;

class PelletControl : public Component {
 public:
  GLOOP_COMPONENT(PelletControl)

  std::vector<GeneratePelletPosition*> pellets;  // top first, in step with the rows
  std::vector<SpriteRenderer*> spriteRenderers;  // the renderer of each slot
  SlimeScaling* slimeScale = nullptr;
  int GemPercentChance = 0;  // percent chance that a new slot holds a gem; scene data
  /// From this slime size on, new growth pellets are hidden at once.
  float bigSlimeScale = 3.7f;

  void Start() override;
  /// One slot shift; `y` is the field height, which the shift does not need.
  void UpdateCycle(float y);
  void DumpState(StateWriter& w) const override;

 private:
  int Lenght = 0;
};

}  // namespace gloop
