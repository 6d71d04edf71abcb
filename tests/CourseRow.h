#pragma once
// A bare bar row for course tests: two bars of the game's length and an inactive ring with its
// trigger volume, under `field` at height `y`.
#include <string>

#include "game/course/GenerateBarPositions.h"
#include "game/course/RingTrigger.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/World.h"

namespace gloop {

constexpr float kBarLength = 6.96f;

inline GenerateBarPositions& BuildTestRow(World& world, GameObject& field, const std::string& name, float y) {
  auto& row = world.Create(name, &field);
  row.localPosition = {0, y, 0};
  auto& gen = row.Add<GenerateBarPositions>();
  for (int b = 0; b < 2; ++b) {
    auto& bar = world.Create(b == 0 ? "Bar1" : "Bar2", &row);
    bar.localScale = {kBarLength, 1, 1};
    (b == 0 ? gen.bar1 : gen.bar2) = &bar;
  }
  auto& ring = world.Create("Ring", &row);
  ring.Add<CircleCollider2D>().isTrigger = true;
  ring.Add<RingTrigger>().bar = &gen;
  ring.SetActive(false);
  gen.ring = &ring;
  return gen;
}

}  // namespace gloop
