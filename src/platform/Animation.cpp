/*
 * Plays one state at a time from a controller's list and writes that state's keyframed values
 * straight onto the object and its children. Each call to `Advance` takes at most one transition,
 * poses the tracks at the new time, then fires the events that time has passed. `Awake` fills the
 * parameter tables and picks the first state. Transitions and events both steer through `state_`
 * and `stateTime_`, which `Play` resets together.
 */
#include "platform/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/State.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace gloop {

// The pointer leads into `states`, so it holds only while that list is unchanged. With two states
// of one name, the earlier is found.
const AnimState* AnimatorController::FindState(std::string_view name) const {
  for (const auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

void Animator::Awake() {
  world().RegisterTicker(this, true);
  if (!controller) return;
  // Every parameter the transitions test starts at its default, and the state's name has room
  // for the longest, so a transition or a parameter set in play allocates nothing.
  size_t longest = 0;
  for (const auto& st : controller->states) longest = std::max(longest, st.name.size());
  state_.reserve(longest);
  for (const auto& t : controller->transitions)
    for (const auto& c : t.conditions) {
      // `try_emplace` leaves an existing entry alone, so a parameter set before this runs keeps
      // its value.
      if (c.mode == AnimCondition::Mode::Trigger)
        triggers_.try_emplace(c.parameter, false);
      else if (c.mode == AnimCondition::Mode::IsTrue || c.mode == AnimCondition::Mode::IsFalse)
        bools_.try_emplace(c.parameter, false);
      else
        ints_.try_emplace(c.parameter, 0);
    }
  // A state chosen before this point is not replaced by the default.
  if (state_.empty()) Play(controller->defaultState);
}

// An unknown name reads as false, and as 0 in `GetInteger`, so `IsFalse` or `Equals` 0 passes on a
// parameter nobody has set.
bool Animator::GetBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

int Animator::GetInteger(std::string_view name) const {
  auto it = ints_.find(name);
  return it == ints_.end() ? 0 : it->second;
}

// Poses the first frame at once, without waiting for the next `Advance`. An unknown name is still
// stored, but then no track is applied.
void Animator::Play(const std::string& stateName) {
  state_ = stateName;
  stateTime_ = 0;
  if (controller)
    if (const AnimState* s = controller->FindState(state_)) ApplyTracks(*s, 0);
}

// All conditions must hold, and an empty list passes. Triggers are only read here; `Advance`
// clears them once the transition is really taken.
bool Animator::Conditions(const AnimTransition& t) const {
  for (const auto& c : t.conditions) {
    switch (c.mode) {
      case AnimCondition::Mode::Trigger: {
        auto it = triggers_.find(c.parameter);
        if (it == triggers_.end() || !it->second) return false;
        break;
      }
      case AnimCondition::Mode::IsTrue:
        if (!GetBool(c.parameter)) return false;
        break;
      case AnimCondition::Mode::IsFalse:
        if (GetBool(c.parameter)) return false;
        break;
      case AnimCondition::Mode::Equals:
        if (GetInteger(c.parameter) != c.value) return false;
        break;
      case AnimCondition::Mode::NotEquals:
        if (GetInteger(c.parameter) == c.value) return false;
        break;
      case AnimCondition::Mode::Greater:
        if (GetInteger(c.parameter) <= c.value) return false;
        break;
      case AnimCondition::Mode::Less:
        if (GetInteger(c.parameter) >= c.value) return false;
        break;
    }
  }
  return true;
}

void Animator::Advance(float dt) {
  if (!controller || !isActiveAndEnabled()) return;
  // At most one transition a frame, taken before the clip advances.
  for (const auto& t : controller->transitions) {
    if (t.from != "*" && t.from != state_) continue;
    // Without this, an unconditional transition from any state would restart its own target every
    // frame.
    if (t.from == "*" && t.to == state_ && t.conditions.empty()) continue;
    const AnimState* cur = controller->FindState(state_);
    // `exitTime` is a share of the state's length: 0.5 on a 2 s state holds the transition back
    // until 1 s.
    if (t.hasExitTime && cur && stateTime_ < t.exitTime * cur->length) continue;
    if (!Conditions(t)) continue;
    for (const auto& c : t.conditions)
      if (c.mode == AnimCondition::Mode::Trigger) triggers_[c.parameter] = false;
    Play(t.to);
    break;
  }
  // Looked up again because a transition may just have changed the state; the new one starts from
  // 0 and advances within this same frame.
  const AnimState* s = controller->FindState(state_);
  if (!s) return;
  float before = stateTime_;
  float after = before + dt * speed;
  if (s->loop && s->length > 0) {
    float wrapped = after;
    while (wrapped >= s->length) wrapped -= s->length;
    ApplyTracks(*s, wrapped);
  } else {
    ApplyTracks(*s, after < s->length ? after : s->length);
  }
  // Stored before the events run, so an event that calls `Play` keeps its reset to 0. It stays
  // unwrapped until the loop at the end.
  stateTime_ = after;
  // Events whose moment was passed this frame; an event may destroy or re-point us.
  for (const auto& e : s->events) {
    bool passed;
    if (s->loop && s->length > 0) {
      float b = before - s->length * static_cast<float>(static_cast<int>(before / s->length));
      float a = b + (after - before);
      passed = (e.time > b || (before == 0 && e.time == 0)) && e.time <= a;
      // Catches events just past the seam. With length 1, a step from 0.9 to 1.1 fires an event at
      // 0.05, since 0.05 <= 1.1 - 1.
      if (!passed && a >= s->length) passed = e.time <= a - s->length;
    } else {
      passed = (e.time > before || (before == 0 && e.time == 0)) && e.time <= after;
    }
    if (passed && e.call) {
      e.call(gameObject());
      // `s` is the state that was playing: an event that moved the animator on ends the walk.
      if (state_ != s->name || gameObject().destroyed()) break;
    }
  }
  if (s->loop && s->length > 0)
    while (stateTime_ >= s->length) stateTime_ -= s->length;
}

void Animator::ApplyTracks(const AnimState& s, float t) {
  for (const auto& tr : s.tracks) {
    if (tr.keys.empty()) continue;
    GameObject* target = tr.path.empty() ? &gameObject() : gameObject().Find(tr.path);
    if (!target) continue;
    float v[4];
    const AnimKey* k0 = &tr.keys.front();
    const AnimKey* k1 = k0;
    // Needs keys in rising time order. Before the first key or after the last, both pointers meet
    // on one key and its value is held.
    for (size_t i = 0; i < tr.keys.size(); ++i) {
      if (tr.keys[i].time <= t) k0 = k1 = &tr.keys[i];
      if (tr.keys[i].time > t) {
        k1 = &tr.keys[i];
        break;
      }
    }
    const bool steps = tr.property == AnimTrack::Property::Active || tr.property == AnimTrack::Property::Picture;
    float span = k1->time - k0->time;
    // Keys at 0 and 0.5 with t = 0.2 give u = 0.4. On/off and picture tracks keep the earlier
    // key's value until the next is reached.
    float u = steps ? 0 : span > 0 ? Clamp01((t - k0->time) / span) : 0;
    for (int i = 0; i < 4; ++i) v[i] = Lerp(k0->v[i], k1->v[i], u);
    switch (tr.property) {
      case AnimTrack::Property::Position:
        target->localPosition = {v[0], v[1], v[2]};
        break;
      case AnimTrack::Property::Scale:
        target->localScale = {v[0], v[1], v[2]};
        break;
      case AnimTrack::Property::Rotation:
        target->localEulerAngles = {v[0], v[1], v[2]};
        break;
      case AnimTrack::Property::Color:
      case AnimTrack::Property::Alpha: {
        bool alphaOnly = tr.property == AnimTrack::Property::Alpha;
        // An alpha track carries its value in the first channel and leaves the colour's other
        // parts untouched.
        auto apply = [&](Color& c) {
          if (alphaOnly)
            c.a = v[0];
          else
            c = {v[0], v[1], v[2], v[3]};
        };
        if (auto* r = target->Get<SpriteRenderer>()) apply(r->color);
        if (auto* r = target->Get<UiImage>()) apply(r->color);
        if (auto* r = target->Get<UiLabel>()) apply(r->color);
        if (auto* r = target->Get<TextLabel>()) apply(r->color);
        break;
      }
      case AnimTrack::Property::UiOffset:
      case AnimTrack::Property::UiSize:
      case AnimTrack::Property::UiScale:
        if (auto* r = target->Get<UiRect>()) {
          Vec2& field = tr.property == AnimTrack::Property::UiOffset ? r->offset
                        : tr.property == AnimTrack::Property::UiSize ? r->size
                                                                     : r->scale;
          field = {v[0], v[1]};
        }
        break;
      case AnimTrack::Property::Active:
        target->SetActive(v[0] >= 0.5f);
        break;
      case AnimTrack::Property::Picture: {
        const long index = std::lround(v[0]);
        // An index outside the list leaves the current picture in place.
        if (index < 0 || index >= static_cast<long>(tr.pictures.size())) break;
        const Picture& picture = tr.pictures[static_cast<size_t>(index)];
        if (auto* r = target->Get<SpriteRenderer>()) r->picture = picture;
        if (auto* r = target->Get<UiImage>()) r->picture = picture;
        break;
      }
    }
  }
}

void Animator::DumpState(StateWriter& w) const {
  w.Field("state", state_);
  w.Field("stateTime", stateTime_);
}

}  // namespace gloop
