#include "game/course/GenerateBarPositions.h"

#include "game/course/CourseRules.h"
#include "platform/State.h"
#include "platform/World.h"

namespace gloop {

namespace {

// A gap row's left bar sits one bar length left of the opening's start, so with bars of the
// course's length the opening is exactly `gap` wide.
constexpr float kLeftBarShift = course::kBarLength;
// An empty row parks its bars out of the slime's reach.
constexpr float kEmptyGap = 10.0f;
constexpr float kParkedX = 10.0f;

// After an opening comes a solid row; after a solid row another opening is likely.
constexpr float kGapAfterSolidChance = 0.7f;
constexpr float kEmptyChance = 0.2f;
constexpr float kRingChance = 0.15f;
constexpr float kMinGap = 1.5f, kMaxGap = 4.0f;
constexpr float kMinOffset = 1.0f, kOffsetReach = 5.8f;
constexpr float kRingReach = 1.25f;

}  // namespace

void GenerateBarPositions::Start() {
  ringPos = 0;
  if (bar1) length = bar1->localScale.x;
  // Every row starts solid; the first row generated afterwards gets an opening.
  letGap = false;
  GeneratePosition();
  letGap = true;
  ringSet = false;
  ringUsable = false;
}

void GenerateBarPositions::GeneratePosition() {
  Random& random = world().random();
  if (letGap) {
    if (random.Value() < kEmptyChance) {
      SetEmpty();
    } else {
      gap = random.Range(kMinGap, kMaxGap);
      offset = random.Range(kMinOffset, kOffsetReach - gap);
      SetPosition(gap, offset, false, false, 0);
    }
    letGap = false;
  } else {
    ringSet = false;
    setEnabledRing(false);
    gap = 0;
    offset = 0;
    SetDefault();
    letGap = random.Value() < kGapAfterSolidChance;
  }
}

void GenerateBarPositions::SetPosition(float newGap, float newOffset, bool newRingSet, bool newRingUsable,
                                       float newRingPos) {
  gap = newGap;
  offset = newOffset;
  ringSet = newRingSet;
  ringUsable = newRingUsable;
  ringPos = newRingPos;
  setEnabledRing(ringSet);
  if (gap == 0) {
    SetDefault();
    return;
  }
  PlaceBarX(bar1, GetleftPos());
  PlaceBarX(bar2, GetRightPos());
}

void GenerateBarPositions::SetEmpty() {
  Random& random = world().random();
  bool withRing = random.Value() < kRingChance;
  if (withRing) ringPos = random.Range(-kRingReach, kRingReach);
  SetPosition(kEmptyGap, 0, withRing, withRing, ringPos);
}

void GenerateBarPositions::SetDefault() {
  PlaceBarX(bar1, 0);
  PlaceBarX(bar2, 0);
}

void GenerateBarPositions::setEnabledRing(bool value) {
  if (value != prevRingSet) {
    prevRingSet = value;
    if (ring) ring->SetActive(value);
  }
  // The ring hangs from the row, so the row itself carries it sideways; the bars are placed in
  // world coordinates afterwards and do not follow.
  if (value) {
    Vec3 p = gameObject().position();
    gameObject().SetPosition({ringPos, p.y, 0});
  }
}

float GenerateBarPositions::GetleftPos() const { return gap == kEmptyGap ? -kParkedX : offset - kLeftBarShift; }

float GenerateBarPositions::GetRightPos() const { return gap + offset; }

void GenerateBarPositions::PlaceBarX(GameObject* bar, float x) {
  if (!bar) return;
  Vec3 p = bar->position();
  bar->SetPosition({x, p.y, 0});
}

void GenerateBarPositions::DumpState(StateWriter& w) const {
  w.Field("gap", gap);
  w.Field("offset", offset);
  w.Field("scoreNumber", scoreNumber);
  w.Field("ringSet", ringSet);
  w.Field("ringUsable", ringUsable);
  w.Field("ringPos", ringPos);
  w.Field("prevRingSet", prevRingSet);
}

}  // namespace gloop
