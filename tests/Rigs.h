#pragma once
// The slime wired as the game scene wires it, without the rest of the scene: for the tests that
// place it, push it and read it by hand.
#include "game/course/BarControl.h"
#include "game/course/CourseRules.h"
#include "game/slime/SlimeControl.h"
#include "game/slime/SlimeScaling.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace gloop::testing {

/// A slime object and the "Body" child that its size springs shape.
struct SizedSlime {
  GameObject* object = nullptr;
  GameObject* body = nullptr;
  SlimeScaling* size = nullptr;
};

/// A slime with its springs alone (no controller): made inside a build.
inline SizedSlime AddSizedSlime(World& world) {
  SizedSlime s;
  s.object = &world.Create("Slime");
  s.body = &world.Create("Body", s.object);
  s.size = &s.object->Add<SlimeScaling>();
  s.size->slime = s.body;
  return s;
}

struct SlimeOnField : SizedSlime {
  SlimeControl* control = nullptr;
};

/// The slime hanging on the row line from a bar field, its controller reading the field and the
/// springs. The controller is added before the springs, so it steps first, as in the game.
inline SlimeOnField AddSlimeOnField(World& world, GameObject& field, BarControl& bars, float maxStretch) {
  SlimeOnField s;
  s.object = &world.Create("Slime");
  s.object->localPosition = {0, course::kRowLine, 0};
  s.body = &world.Create("Body", s.object);
  s.control = &s.object->Add<SlimeControl>();
  s.size = &s.object->Add<SlimeScaling>();
  s.size->slime = s.body;
  s.control->slimeScale = s.size;
  s.control->bars = &bars;
  s.control->barsT = &field;
  s.control->maxStretch = maxStretch;
  return s;
}

}  // namespace gloop::testing
