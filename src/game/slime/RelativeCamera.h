#pragma once
// The game camera: follows the slime at a ninth of its x and a third of its height, takes a
// springy kick when the slime falls to its death, and holds the switch of the bloom glow.
#include "game/slime/FrameClamp.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace gloop {

class GameObject;
class Bloom;

class RelativeCamera : public Component, public SingleInstance<RelativeCamera> {
 public:
  GLOOP_COMPONENT(RelativeCamera)

  /// The object carrying the slime controller.
  GameObject* slime = nullptr;
  /// Base position, displaced by the death shake.
  Vec2 defualt{0, 0};
  /// Rest position the shake springs back to.
  Vec2 staticDefualt{0, 0};
  /// Shake velocity, world units per 1/70 s.
  Vec2 speed{0, 0};
  bool isShake = false;
  bool hasBloom = false;
  Bloom* bloom = nullptr;
  /// The largest time step of the shake, seconds.
  static constexpr float deltaLimit = kFrameClamp;

  void Start() override;
  void LateUpdate() override;
  void DumpState(StateWriter& w) const override;

  /// Starts the death shake in the direction of `spd` (a zero vector gives no kick).
  void AddSpeed(Vec3 spd);
  void setBloom(Bloom* post);
  void setBloom(bool value);
  static void EnableBloom();
  static void DisableBloom();
  static float Clamp(float value, float max);
};

}  // namespace gloop
