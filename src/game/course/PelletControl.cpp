/*
 * Moves contents, not objects: a shift reads the top slot, refills it, then walks down, giving
 * each slot the content carried from above and picking up its old one. `Start` fixes the slot
 * count, so a shift before it does nothing. Heights stay put; only x, look and state travel.
 */
#include "game/course/PelletControl.h"

#include "game/course/GeneratePelletPosition.h"
#include "game/slime/SlimeScaling.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/State.h"

namespace gloop {

namespace {

// What one slot shows, handed down to the slot below at a row shift.
struct SlotState {
  float scaleX, scaleY;
  bool active;
  Color tint;
  Picture sprite;
  bool isGem;
  float pos;
};

// Without a renderer, the tint and picture are defaults.
SlotState Read(const GeneratePelletPosition& slot, const SpriteRenderer* renderer) {
  const GameObject& o = slot.gameObject();
  return {o.localScale.x,
          o.localScale.y,
          o.activeSelf(),
          renderer ? renderer->color : Color{},
          renderer ? renderer->picture : Picture{},
          slot.isGem,
          slot.pos};
}

}  // namespace

void PelletControl::Start() { Lenght = static_cast<int>(pellets.size()); }

void PelletControl::UpdateCycle(float /*y*/) {
  if (Lenght <= 0) return;
  auto renderer = [this](int i) {
    return static_cast<size_t>(i) < spriteRenderers.size() ? spriteRenderers[static_cast<size_t>(i)] : nullptr;
  };
  // Must precede the refill, or the second slot would receive the new content.
  SlotState carried = Read(*pellets[0], renderer(0));
  float size = slimeScale ? slimeScale->scale : 0;
  pellets[0]->GeneratePosition();
  // A big slime only finds gems: new pellets would make it bigger still.
  if (size >= bigSlimeScale && !pellets[0]->isGem) pellets[0]->makeInvisible();
  // Slots A, B, C become new, A, B; C's content is dropped.
  for (int i = 1; i < Lenght; ++i) {
    GeneratePelletPosition& slot = *pellets[static_cast<size_t>(i)];
    SpriteRenderer* r = renderer(i);
    SlotState own = Read(slot, r);
    GameObject& o = slot.gameObject();
    o.localScale = {carried.scaleX, carried.scaleY, 0};
    slot.isGem = carried.isGem;
    if (r) {
      r->picture = carried.sprite;
      r->color = carried.tint;
    }
    // An eaten pellet stays hidden on its way down, because its inactive state travels too.
    o.SetActive(carried.active);
    slot.SetPosition(carried.pos);
    carried = own;
  }
}

void PelletControl::DumpState(StateWriter& w) const {
  w.Field("GemPercentChance", GemPercentChance);
  w.Field("Lenght", Lenght);
}

}  // namespace gloop
