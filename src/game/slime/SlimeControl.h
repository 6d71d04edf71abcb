#pragma once
// The slime on the end of the player's finger: hanging on its bar row, dragged down within the
// stretch limit, launched upward, flying under gravity and catching the row it passes on a tap.
#include <cstdint>

#include "platform/Audio.h"
#include "platform/Component.h"
#include "game/slime/FrameClamp.h"
#include "game/slime/SlimeFeel.h"
#include "platform/Math.h"

namespace gloop {

class GameObject;
class Animator;
class Collider2D;
class Camera;
class BarControl;
class ScoreTracker;
class TailControl;
class SlimeScaling;

class SlimeControl : public Component, public SingleInstance<SlimeControl> {
 public:
  GLOOP_COMPONENT(SlimeControl)

  // ---- state and scene data, in declaration order
  /// The short freeze before a death: while true the frame step does nothing.
  bool pause = false;
  /// The finger that made a catch (or a death) is still down: no drag may start.
  bool tap = false;
  /// The bar field's object; its world y is the field height.
  GameObject* barsT = nullptr;
  BarControl* bars = nullptr;
  /// Share of the horizontal speed kept, reversed, when the flying slime hits a side wall.
  float wallDampFactor = 0.9f;
  ScoreTracker* scoreT = nullptr;
  /// The throw's own sound and its player, louder the harder the pull.
  ClipRef launchClip;
  AudioPlayer* launchSource = nullptr;
  void ListContent(ContentNames& names) const override;
  /// Size lost in flight: a third of it per second of (scaled) flight time. Scene data.
  float lossRate = 0;
  TailControl* tail = nullptr;
  bool drag = false;
  bool launch = false;
  /// Slime position minus touch point, taken when the drag starts.
  Vec2 dragoffset{0, 0};
  /// Hanging point minus slime position while dragging; points up when pulled down.
  Vec2 stretch{0, 0};
  /// Hanging: displacement per 1/70 s. Flying: world units per second.
  Vec2 speed{0, 0};
  /// x of the hanging point, world units.
  float horizontalAttachment = 0;
  /// Smallest upward stretch that launches on release, world units.
  float minVerticalLaunch = 0.5f;
  /// The stretch length limit, world units. Scene data.
  float maxStretch = 0;
  /// Gravity; times `kGravityScale` it is the acceleration in world units per second squared.
  float gravity = -0.1f;
  /// Launch speed per unit of stretch at full stretch, per second. Scene data.
  float LaunchSpeed = 0;
  Animator* camerAnim = nullptr;
  Collider2D* coll = nullptr;
  bool death = false;
  Vec3 zero{0, 0, 0};
  Camera* mainCam = nullptr;
  bool isInteractive = true;
  SlimeScaling* slimeScale = nullptr;
  /// Factor on the time step while the slime rises. Scene data.
  float flyScale = 0;
  /// The touch's world point is taken relative to this object's world position.
  GameObject* camT = nullptr;
  /// Net height the course has scrolled down during this flight, world units.
  float totalLaunchDistance = 0;
  /// World point of the last touch read.
  Vec3 touchPosition{0, 0, 0};
  /// The spring, squashes and wall margins. Scene data.
  SlimeFeel feel;
  /// The largest time step any of the slime's motion uses, seconds.
  static constexpr float deltaLimit = kFrameClamp;
  /// `gravity` times this is the fall in world units per second squared.
  static constexpr float kGravityScale = 62.5f;

  // ---- routines
  void Start() override;
  void Update() override;
  void DumpState(StateWriter& w) const override;

  // ---- operations
  /// Puts the slime back on the start row.
  void Reset();
  /// The slime is dead: tail off, `death` and `tap` set.
  void Kill();
  void setInteractive(bool value);
  /// Unfreezes after the pause menu; a drag in progress is cancelled.
  void Resume(bool wasInteractive);
  /// In flight only: adds to the upward speed (world units per second).
  void addSpeed(float addSpeed);
  /// In flight only: replaces the upward speed (world units per second).
  void setSpeed(float setSpeed);
  Vec3 GetSpeed() const;
  bool InAir() const;
  /// The point the slime hangs from, world units.
  Vec3 GetAttachPosition() const;
  /// A drag target held within the stretch limit and the side walls; updates `stretch`.
  Vec3 RestrictPosition(Vec3 dragPosition);
  /// Reads the first touch; true when a finger is down below the top band.
  bool touchDown();
  Vec3 getTouchPos() const;
  /// Holds the climbing slime on the row line and scrolls the course instead.
  Vec3 TransferMotion(Vec3 position);
  /// The catch attempt of a tap in flight.
  void Attach();
  /// Whether a tap now would surely catch (the tutorial's hint); changes nothing.
  bool canAttach() const;
  /// The 0.4 s freeze before a miss or shrink death ends in `Kill()`.
  Sequence PauseForHalf();
  /// Whole bar rows climbed in this flight.
  int32_t getBarsPassed() const;

  static int32_t Round(float value);
  static float Abs(float value);
  static float Clamp(float value, float max);
  static bool matchSigns(float val1, float val2);

  // ---- class-level entry points (do nothing without a live slime)
  static void AddSpeed(float addSpeed);
  static void SetSpeed(float setSpeed);
  static bool isLaunch();

 private:
  void DragStep();
  void Launch();
  void HangingStep(float h);
  void FlightStep(float h);
  /// Signed vertical distance from the nearest bar row, world units.
  float RowOffset(float y) const;
  void TurnTailOn();
  void TurnTailOff();
};

}  // namespace gloop
