#pragma once
// The slime's size: the logical size gameplay reads and changes, and the two springs that make
// the drawn slime swell toward it and squish taller or flatter for a moment.
#include "game/slime/FrameClamp.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace gloop {

class GameObject;

class SlimeScaling : public Component {
 public:
  GLOOP_COMPONENT(SlimeScaling)

  /// The slime's visual object, whose local scale this drives.
  GameObject* slime = nullptr;
  /// The logical size the drawn scale is pulled toward.
  float scale = 1.1f;
  /// Velocity of the size spring.
  float speed = 0;
  /// Added to the drawn height and taken from the drawn width.
  float squishValue = 0;
  /// Velocity of the squish spring.
  float sSpeed = 0;
  /// The largest time step the springs use, seconds.
  static constexpr float deltaLimit = kFrameClamp;
  Vec2 right{1, 0};
  Vec2 up{0, 1};

  void Start() override;
  void Update() override;
  void DumpState(StateWriter& w) const override;

  float GetScale() const { return scale; }
  /// The drawn size without the squish: the mean of the visual's width and height scale.
  float GetRawScale() const;
  void SetRawScale(float scale);
  /// Grows the size toward `addition` (a pellet passes scale + 0.4).
  void SetScale(float addition);
  void SetSquishValue(float value);
  /// Multiplies the drawn scale at once; the size spring brings it back.
  void Pulse(float scale);
  static float Clamp(float value, float max);
};

}  // namespace gloop
