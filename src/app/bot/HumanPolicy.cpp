#include "app/bot/HumanPolicy.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "game/course/CourseRules.h"
#include "platform/FloatText.h"
#include "scenes/GameSceneData.h"

namespace gloop::bot {

namespace {

namespace data = game_scene;

// A tap catches within half the slime's size plus this of a row.
constexpr float kCatchReach = data::slimeFeel.catchReach;
// A player taps over a bar, not over its very end.
constexpr float kBarSpare = 0.08f;
// A pull let go early keeps this share of the length meant.
constexpr float kEarlyLeast = 0.4f, kEarlyMost = 0.85f;
// A late tap comes this much later still, seconds.
constexpr float kLateLeast = 0.1f, kLateMost = 0.3f;
// The longest pull a finger makes: just short of where the slime stops following it.
constexpr float kLongestPull = data::maxStretch + 0.45f;
// How far ahead the player reckons a flight, frames.
constexpr int kReckonFrames = 360;

float Dt(const Sight& s) { return s.dt > 0 ? s.dt : 1.0f / 60.0f; }

bool ParseFloat(const std::string& text, float lo, float hi, float& out) {
  float v = 0;
  if (!ReadNumber(text, v) || !(v >= lo && v <= hi)) return false;
  out = v;
  return true;
}

}  // namespace

bool ParseSkill(const std::string& name, HumanTraits& t) {
  // The spread of a tap is what tells players apart: a novice's taps scatter by 90 ms and are
  // often late, a practiced player's by 40 ms, a skilled one's by 20 ms.
  if (name == "novice") {
    t = {0.3f, 0.6f, 0.09f, 0.15f, 0.08f, 0.08f, 0.25f, 0};
  } else if (name == "practiced") {
    t = {0.25f, 0.6f, 0.04f, 0.1f, 0.05f, 0.04f, 0.05f, 0};
  } else if (name == "skilled") {
    t = {0.25f, 0.5f, 0.02f, 0.1f, 0.03f, 0.02f, 0.02f, 0};
  } else {
    return false;
  }
  return true;
}

bool ParseTraits(const std::string& text, HumanTraits& t, std::string& error) {
  std::istringstream pairs(text);
  std::string pair;
  while (std::getline(pairs, pair, ',')) {
    const size_t eq = pair.find('=');
    const std::string key = pair.substr(0, eq), value = eq == std::string::npos ? "" : pair.substr(eq + 1);
    bool ok = false;
    if (key == "react") {
      const size_t dash = value.find('-');
      ok = dash != std::string::npos && ParseFloat(value.substr(0, dash), 0, 10, t.reactMin) &&
           ParseFloat(value.substr(dash + 1), t.reactMin, 10, t.reactMax);
    } else if (key == "tap") {
      ok = ParseFloat(value, 0, 1, t.tap);
    } else if (key == "pull") {
      ok = ParseFloat(value, 0, 1, t.pull);
    } else if (key == "aim") {
      ok = ParseFloat(value, 0, 1.5f, t.aim);
    } else if (key == "hesitate") {
      ok = ParseFloat(value, 0, 1, t.hesitate);
    } else if (key == "late") {
      ok = ParseFloat(value, 0, 1, t.late);
    } else if (key == "blind") {
      ok = ParseFloat(value, 0, 10, t.blind);
    }
    if (!ok) {
      error = pair;
      return false;
    }
  }
  return true;
}

float HumanPolicy::Gauss(float sigma) {
  if (sigma <= 0) return 0;
  const float u = std::max(random_.Value(), 1e-7f), v = random_.Value();
  return sigma * std::sqrt(-2.0f * std::log(u)) * std::cos(6.2831853f * v);
}

HumanPolicy::Moment HumanPolicy::CatchMoment(const Sight& s, Vec2 speed, bool tailOn) {
  const float dt = Dt(s);
  const size_t rows = s.rows.size();
  // Per row: the frame its current stretch of catchable frames began (-1: none), and the
  // longest stretch seen, as first and last frame.
  std::vector<int> open(rows, -1), first(rows, -1), last(rows, -1);
  auto close = [&](size_t i, int end) {
    if (open[i] >= 0 && (first[i] < 0 || end - open[i] > last[i] - first[i])) {
      first[i] = open[i];
      last[i] = end;
    }
    open[i] = -1;
  };
  Flight f{s.slime, speed, s.size};
  float lowest = s.slime.y;
  for (const RowSight& r : s.rows) lowest = std::min(lowest, r.y);
  int frame = 0;
  for (; frame < kReckonFrames; ++frame) {
    // The tail lets go once the slime rises above the row line: only then does a tap count.
    if (f.at.y > course::kRowLine) tailOn = false;
    for (size_t i = 0; i < rows; ++i) {
      const RowSight& r = s.rows[i];
      const bool in = !tailOn && std::abs(f.at.y - r.y) <= 0.5f * f.size + kCatchReach && !r.empty &&
                      Catchable(f.at.x, r, f.size, kBarSpare);
      if (in && open[i] < 0) open[i] = frame;
      if (!in) close(i, frame - 1);
    }
    Advance(f, dt);
    if (f.size < 0.5f || (f.v.y < 0 && f.at.y < lowest - course::kRowSpacing)) break;
  }
  for (size_t i = 0; i < rows; ++i) close(i, frame);
  // The highest row with a moment to catch it (rows are bottom first).
  for (size_t i = rows; i-- > 0;)
    if (first[i] >= 0)
      return {true, static_cast<float>(first[i]) * dt, 0.5f * static_cast<float>(first[i] + last[i]) * dt,
              static_cast<float>(last[i]) * dt};
  return {};
}

Finger HumanPolicy::Tap() {
  gesture_.Tap({0, kTapY}, kTapFrames);
  return gesture_.Next();
}

Finger HumanPolicy::Blind(const Sight& s) {
  if (s.flying && !s.held) {
    if (!flying_) {
      flying_ = true;
      aimed_ = true;
      releasedAt_ = now_;
    }
    if (aimed_ && now_ - releasedAt_ + 0.5 * Dt(s) >= traits_.blind) {
      aimed_ = false;
      return Tap();
    }
    return {};
  }
  if (!s.held) flying_ = false;
  if (ReadyToPull(s)) {
    Pull(s, {0, data::maxStretch});
    return gesture_.Next();
  }
  return {};
}

Finger HumanPolicy::Play(const Sight& s) {
  now_ += s.dt;
  if (s.dragHint || s.tapHint) tutorial_ = true;
  if (tutorial_) {
    // A first run's hints hold the slime where they want it: the player does as told.
    if (s.hanging && !s.held && !s.dragHint && !s.tapHint && gesture_.done()) tutorial_ = false;
    return CarefulPolicy::Play(s);
  }
  Track(s);
  if (!gesture_.done()) return gesture_.Next();
  if (!s.slimeShown || s.dead) return {};
  if (traits_.blind > 0) return Blind(s);

  if (s.flying && !s.held) {
    if (!flying_) {
      flying_ = true;
      aimed_ = false;
      tapError_ = Gauss(traits_.tap);
      if (random_.Value() < traits_.late) tapError_ += random_.Range(kLateLeast, kLateMost);
    }
    // The player follows the slime with the eye and keeps the moment it aims for up to date
    // until that moment has begun, or when the flight turns from it (a pellet eaten on the way);
    // once its middle has gone by, the tap is on its way, late or not.
    if (speedKnown_) {
      const Moment m = CatchMoment(s, speed_, s.tailOn);
      const float aimedIn = static_cast<float>(tapAt_ - now_);
      if (m.found && (!aimed_ || (aimedIn > 0 && (m.start > 0 || aimedIn > m.end)))) {
        tapAt_ = now_ + m.middle;
        aimed_ = true;
      }
    }
    if (aimed_ && now_ + 0.5 * Dt(s) >= tapAt_ + tapError_) {
      // A tap the tail ignores leaves the slime flying: the next one is a fresh try.
      flying_ = false;
      return Tap();
    }
    return {};
  }
  if (!s.held) flying_ = false;

  if (!ReadyToPull(s)) {
    pullPlanned_ = false;
    return {};
  }
  if (!pullPlanned_) {
    pullPlanned_ = true;
    pullAt_ = now_ + random_.Range(traits_.reactMin, traits_.reactMax);
  }
  if (now_ + 0.5 * Dt(s) < pullAt_) return {};
  pullPlanned_ = false;
  const Vec2 meant = ChooseStretch(s);
  float length = meant.Length() * (1 + Gauss(traits_.pull));
  if (random_.Value() < traits_.hesitate) length *= random_.Range(kEarlyLeast, kEarlyMost);
  length = std::clamp(length, 0.05f, kLongestPull);
  const float angle = std::atan2(meant.x, meant.y) + Gauss(traits_.aim);
  Pull(s, Vec2{std::sin(angle), std::cos(angle)} * length);
  return gesture_.Next();
}

}  // namespace gloop::bot
