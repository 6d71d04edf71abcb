#pragma once
// Animation controllers: states with simple keyframed tracks, transitions on named triggers,
// booleans and integers, and events at a point of a clip. The world advances them after the
// timed sequences and before the late frame steps.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Render.h"

namespace gloop {

struct AnimKey {
  /// Seconds from the start of the clip.
  float time;
  /// Up to four values: x, y, z of a position/scale/rotation, r, g, b, a of a colour, an alpha,
  /// x, y of an interface offset (reference pixels), size (reference pixels) or scale, 1 or 0
  /// for active, or the index into the track's `pictures`.
  float v[4];
};

struct AnimTrack {
  enum class Property {
    Position,
    Scale,
    Rotation,
    Color,
    Alpha,
    /// The target's `UiRect` offset, size and scale.
    UiOffset,
    UiSize,
    UiScale,
    /// The target object's own active flag (a value of 0.5 or more is active).
    Active,
    /// The picture of the target's `SpriteRenderer` and `UiImage`, from `pictures`.
    Picture,
  };
  /// Target relative to the animator's object ("" = the object itself, "Icon/Glow"); inactive
  /// targets are found too, so a track can switch a child on.
  std::string path;
  Property property = Property::Position;
  /// Keys in time order; values between keys are linear, before the first and after the last
  /// they hold. Active and Picture do not blend: each key holds until the next.
  std::vector<AnimKey> keys;
  /// The pictures a Picture track's keys name by index.
  std::vector<Picture> pictures = {};
};

struct AnimEvent {
  /// Seconds from the start of the clip.
  float time;
  /// The operation it calls, given the animator's object.
  std::function<void(GameObject&)> call;
};

struct AnimState {
  std::string name;
  /// Clip length, seconds.
  float length = 1;
  bool loop = false;
  std::vector<AnimTrack> tracks;
  std::vector<AnimEvent> events;
};

struct AnimCondition {
  enum class Mode { Trigger, IsTrue, IsFalse, Equals, NotEquals, Greater, Less };
  std::string parameter;
  Mode mode = Mode::Trigger;
  int value = 0;
};

struct AnimTransition {
  /// Source state, or "*" for any state.
  std::string from;
  std::string to;
  std::vector<AnimCondition> conditions;
  /// When set, the transition waits until the clip has played to `exitTime` (0..1 of its length).
  bool hasExitTime = false;
  float exitTime = 1;
};

struct AnimatorController {
  std::string defaultState;
  std::vector<AnimState> states;
  std::vector<AnimTransition> transitions;
  /// The state of that name, or nullptr; valid as long as the controller and its state list.
  const AnimState* FindState(std::string_view name) const;
};
using AnimatorControllerRef = std::shared_ptr<const AnimatorController>;

class Animator : public Component {
 public:
  GLOOP_COMPONENT(Animator)
  AnimatorControllerRef controller;
  /// Playback speed factor.
  float speed = 1;

  void Awake() override;
  void SetTrigger(std::string_view name) { Set(triggers_, name, true); }
  void ResetTrigger(std::string_view name) { Set(triggers_, name, false); }
  void SetBool(std::string_view name, bool v) { Set(bools_, name, v); }
  bool GetBool(std::string_view name) const;
  void SetInteger(std::string_view name, int v) { Set(ints_, name, v); }
  int GetInteger(std::string_view name) const;
  /// Name of the state playing now; the reference is valid until the next transition or `Play`.
  const std::string& state() const { return state_; }
  /// Seconds into the current state's clip.
  float stateTime() const { return stateTime_; }
  /// Jumps to a state at its start.
  void Play(const std::string& stateName);
  /// Advances by `dt` seconds: transitions, tracks, then events passed (called by the world).
  void Advance(float dt);
  void DumpState(StateWriter& w) const override;

 private:
  bool Conditions(const AnimTransition& t) const;
  void ApplyTracks(const AnimState& s, float t);
  // A parameter the controller names already has its entry (made as the animator wakes), so
  // setting one in play finds it without building its name or a node.
  template <class Map, class V>
  static void Set(Map& map, std::string_view name, V v) {
    if (auto it = map.find(name); it != map.end())
      it->second = v;
    else
      map.emplace(name, v);
  }
  std::string state_;
  float stateTime_ = 0;
  std::map<std::string, bool, std::less<>> triggers_, bools_;
  std::map<std::string, int, std::less<>> ints_;
};

}  // namespace gloop
