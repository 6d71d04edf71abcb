#include "app/bot/CarefulPolicy.h"

#include <algorithm>
#include <cmath>

#include "game/course/CourseRules.h"
#include "game/slime/SlimeControl.h"
#include "scenes/GameSceneData.h"

namespace gloop::bot {

namespace {

namespace data = game_scene;

// The slime's gravity setting times this is its fall in world units per second squared.
constexpr float kGravityScale = SlimeControl::kGravityScale;
// A tap catches within half the slime's size plus this of a row; the bot keeps some of it spare.
constexpr float kCatchReach = data::slimeFeel.catchReach;
constexpr float kReachSpare = 0.1f;
// Room kept to an opening's edge when judging where the slime will be, and when tapping.
constexpr float kAimSpare = 0.25f;
constexpr float kTapSpare = 0.08f;
// A pellet or gem is eaten when the slime's edge reaches it (the pellet's own radius, about).
constexpr float kPelletReach = 0.22f;
// The throw aims to top out this far above the wanted row, so it lingers level with it.
constexpr float kTopOut = 0.9f;
// A row is aimed at, or waited for, only if the reckoned flight comes this much nearer to it
// than a tap's reach: the reckoning leaves out what the slime eats on the way.
constexpr float kAimReach = 0.15f;
// Frames the slime must hang still before the bot pulls.
constexpr int kStillFrames = 4;
constexpr float kStill = 0.004f;
// The finger goes down here (world y) and pulls over this many frames.
constexpr float kFingerY = -1.0f;
constexpr int kPullFrames = 10, kPullHold = 2;
// Beyond this finger travel the slime lags ever more behind it (the stretch's soft limit).
constexpr float kSoftLimit = data::maxStretch - 0.5f;
// The values of what a throw achieves, in rows' worth.
constexpr float kRowValue = 1.0f;
constexpr float kPelletValue = 1.6f;
constexpr float kGemValue = 0.15f;
constexpr float kRingValue = 20.0f;
constexpr float kMissValue = -5.0f;

float Reach(float size) { return 0.5f * size + kCatchReach - kReachSpare; }

const RowSight* Nearest(const Sight& s, float y) {
  const RowSight* best = nullptr;
  for (const RowSight& r : s.rows)
    if (!best || std::abs(r.y - y) < std::abs(best->y - y)) best = &r;
  return best;
}

}  // namespace

float CarefulPolicy::FingerTravel(float pull) {
  if (pull <= kSoftLimit) return pull;
  return kSoftLimit - 1.0f + 1.0f / (kSoftLimit + 1.0f - pull);
}

void CarefulPolicy::Pull(const Sight& s, Vec2 stretch) {
  const float pull = stretch.Length();
  const Vec2 target = s.anchor - stretch * (FingerTravel(pull) / pull);
  const Vec2 from{s.slime.x, kFingerY};
  gesture_.Drag(from, from + (target - s.slime), kPullFrames, kPullHold);
  stillFrames_ = 0;
}

void CarefulPolicy::Advance(Flight& f, float dt) {
  float h = std::min(dt, SlimeControl::deltaLimit);
  if (f.v.y > 0) h *= data::flyScale;
  const float s0 = f.size;
  f.size -= h * data::lossRate / 3;
  f.at += f.v * h;
  f.v.y += h * data::gravity * kGravityScale;
  const float w = course::kWallLimit - data::slimeFeel.movingWallMargin * s0;
  if (std::abs(f.at.x) > w && (f.at.x > 0) == (f.v.x > 0)) {
    f.at.x = f.at.x > 0 ? w : -w;
    f.v.x = -f.v.x * data::wallDampFactor;
  }
}

Vec2 CarefulPolicy::LaunchSpeed(Vec2 stretch) {
  float length = stretch.Length();
  if (length > data::maxStretch) {
    stretch = stretch * (data::maxStretch / length);
    length = data::maxStretch;
  }
  const float share = length / data::maxStretch;
  return stretch * (share * share * data::LaunchSpeed);
}

bool CarefulPolicy::Catchable(float x, const RowSight& row, float size, float margin) {
  if (row.solid) return true;
  if (row.empty) return false;
  // The slime still hangs within half its size of a bar's end.
  const float left = row.openLeft + size / 2, right = row.openRight - size / 2;
  return x <= left - margin || x >= right + margin || left - right >= margin;
}

float CarefulPolicy::Judge(const Sight& s, Vec2 attach, Vec2 stretch, const RowSight& target) const {
  Flight f{attach - stretch, LaunchSpeed(stretch), s.size};
  float value = 0;
  std::vector<bool> eaten(s.pellets.size(), false);
  const float dt = s.dt > 0 ? s.dt : 1.0f / 60.0f;
  for (int frame = 0; frame < 600; ++frame) {
    Advance(f, dt);
    if (f.size < 0.5f) return kMissValue;
    for (size_t i = 0; i < s.pellets.size(); ++i) {
      if (eaten[i] || (s.pellets[i].at - f.at).Length() > 0.5f * f.size + kPelletReach) continue;
      eaten[i] = true;
      if (s.pellets[i].gem) {
        value += kGemValue;
      } else {
        // A pellet throws the slime on higher than this reckoning goes: the rest is up to the tap.
        return value + kPelletValue + std::max(0.0f, target.y - attach.y) / course::kRowSpacing * kRowValue;
      }
    }
    for (const RowSight& r : s.rows)
      if (r.ring && (Vec2{r.ringX, r.y} - f.at).Length() < data::ringRadius + 0.5f * f.size) return value + kRingValue;
    if (std::abs(f.at.y - target.y) <= Reach(f.size) - kAimReach) {
      if (!Catchable(f.at.x, target, f.size, kAimSpare)) return kMissValue;
      float room = 1;
      if (!target.solid) {
        const float left = target.openLeft + f.size / 2, right = target.openRight - f.size / 2;
        room = std::min(1.0f, std::max(left - f.at.x, f.at.x - right));
      }
      return value + (target.y - attach.y) / course::kRowSpacing * kRowValue + 0.2f * room;
    }
    if (f.v.y < 0 && f.at.y < target.y) return kMissValue;
  }
  return kMissValue;
}

CarefulPolicy::Plan CarefulPolicy::Choose(const Sight& s) const {
  const Vec2 attach = s.anchor;
  const float wall = course::kWallLimit - data::slimeFeel.movingWallMargin * s.size;
  Plan best;
  for (const RowSight& target : s.rows) {
    if (target.y < attach.y + course::kRowSpacing / 2 || target.empty) continue;
    const float rise = target.y + kTopOut - attach.y;
    for (int i = -38; i <= 38; ++i) {
      const float sx = 0.05f * static_cast<float>(i);
      const float longest = std::sqrt(std::max(0.0f, data::maxStretch * data::maxStretch - sx * sx));
      // The height a throw gains grows with the pull once the pull is worth anything: halve
      // the pull until the throw tops out where it should.
      auto gain = [&](float sy) {
        const Vec2 v = LaunchSpeed({sx, sy});
        return v.y * v.y / (2 * -data::gravity * kGravityScale) - sy;
      };
      if (longest < data::minVerticalLaunch || gain(longest) < rise) continue;
      float lo = data::minVerticalLaunch, hi = longest;
      for (int k = 0; k < 30; ++k) {
        const float mid = (lo + hi) / 2;
        (gain(mid) < rise ? lo : hi) = mid;
      }
      Vec2 stretch{sx, hi};
      // The walls hold the pulled slime in: a pull past them is a shorter pull.
      const float px = attach.x - stretch.x;
      if (std::abs(px) >= wall) stretch.x = attach.x - (px < 0 ? -wall : wall);
      const float value = Judge(s, attach, stretch, target);
      if (value > best.value) best = {stretch, value};
    }
  }
  return best;
}

Vec2 CarefulPolicy::ChooseStretch(const Sight& s) const {
  const Plan plan = Choose(s);
  return plan.value <= kMissValue ? Vec2{0, data::maxStretch} : plan.stretch;
}

bool CarefulPolicy::ReadyToPull(const Sight& s) const {
  return s.hanging && !s.held && !s.courseEasing && stillFrames_ >= kStillFrames;
}

bool CarefulPolicy::ShouldTap(const Sight& s) const {
  const RowSight* row = Nearest(s, s.slime.y);
  if (!row || std::abs(row->y - s.slime.y) > Reach(s.size)) return false;
  if (!Catchable(s.slime.x, *row, s.size, kTapSpare)) return false;
  if (!speedKnown_ || speed_.y <= 0) return true;
  // Rising: a higher row that the throw still reaches, over a bar, is worth the wait.
  const float top = s.slime.y + speed_.y * speed_.y / (2 * -data::gravity * kGravityScale);
  if (top > s.viewTop + course::kRowSpacing) return false;  // rows not yet on screen will come
  Flight f{s.slime, speed_, s.size};
  const float dt = s.dt > 0 ? s.dt : 1.0f / 60.0f;
  for (int frame = 0; frame < 600 && f.v.y > 0; ++frame) {
    Advance(f, dt);
    if (f.size < 0.55f) return true;
    for (const RowSight& r : s.rows) {
      if (r.y < row->y + course::kRowSpacing / 2) continue;
      if (std::abs(f.at.y - r.y) <= Reach(f.size) - kAimReach && Catchable(f.at.x, r, f.size, kAimSpare)) return false;
    }
  }
  return true;
}

void CarefulPolicy::Track(const Sight& s) {
  const float height = s.slime.y - s.course;
  if (seen_ && s.flying && !s.held) {
    float rise = height - lastHeight_;
    const float dt = s.dt > 0 ? s.dt : 1.0f / 60.0f;
    const float step = std::min(dt, SlimeControl::deltaLimit);
    // A row shift moves the course by one row spacing and changes nothing on screen: take the
    // rise nearest to what the last speed would give.
    const float expected = speedKnown_ ? speed_.y * step * (speed_.y > 0 ? data::flyScale : 1.0f) : 0;
    rise -= course::kRowSpacing * std::round((rise - expected) / course::kRowSpacing);
    const float h = step * (rise > 0 ? data::flyScale : 1.0f);
    speed_ = Vec2{s.slime.x - lastX_, rise} / h;
    speed_.y += h * data::gravity * kGravityScale;
    speedKnown_ = true;
  } else {
    speedKnown_ = false;
  }
  stillFrames_ = s.hanging && (s.slime - lastSlime_).Length() < kStill ? stillFrames_ + 1 : 0;
  seen_ = true;
  lastHeight_ = height;
  lastX_ = s.slime.x;
  lastSlime_ = s.slime;
}

Finger CarefulPolicy::Play(const Sight& s) {
  Track(s);
  if (!gesture_.done()) return gesture_.Next();
  if (!s.slimeShown || s.dead) return {};
  if (s.tapHint) {
    // The tutorial holds the slime where a tap catches, and a tap counts once the hint has
    // shown a while: tap now and then until it goes.
    if (hintTapWait_-- <= 0) {
      gesture_.Tap({0, kTapY}, kTapFrames + 2);
      hintTapWait_ = 20;
    }
    return gesture_.Next();
  }
  if (s.flying && !s.held && !s.tailOn && !followingHints_ && ShouldTap(s)) {
    gesture_.Tap({0, kTapY}, kTapFrames);
    return gesture_.Next();
  }
  if (ReadyToPull(s)) {
    followingHints_ = s.dragHint;
    Pull(s, ChooseStretch(s));
    return gesture_.Next();
  }
  return {};
}

}  // namespace gloop::bot
