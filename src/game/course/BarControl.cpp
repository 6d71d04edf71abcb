#include "game/course/BarControl.h"

#include <algorithm>

#include "game/course/CourseRules.h"
#include "game/course/DistanceCalculator.h"
#include "game/course/GenerateBarPositions.h"
#include "game/course/PelletControl.h"
#include "game/score/ScoreTracker.h"
#include "game/score/ScoresControl.h"
#include "platform/Math.h"
#include "platform/SaturatingMath.h"
#include "platform/State.h"
#include "platform/World.h"

namespace gloop {

namespace {

using course::kRowLine;
using course::kRowOnLine;
using course::kRowSpacing;
using course::kRowsPerUnit;
// The field moves a sixth of the remaining distance each rendered frame.
constexpr float kEaseShare = 0.16666667f;
constexpr float kEaseDone = 0.001f;

}  // namespace

void BarControl::Start() {
  Length = static_cast<int>(bars.size());
  Reset();
}

void BarControl::Reset() {
  centreDistance = DistanceFromIndex(Length - 3);
  needCentre = true;
}

float BarControl::Round(float value) { return RoundHalfAway(value); }

float BarControl::Abs(float value) { return gloop::Abs(value); }

float BarControl::FieldHeight() const { return gameObject().position().y; }

int BarControl::IndexOfClosestBar() const { return static_cast<int>(Round(FieldHeight() * kRowsPerUnit)) + kRowOnLine; }

float BarControl::DistanceFromIndex(int index) const {
  return static_cast<float>(index - kRowOnLine) * kRowSpacing - FieldHeight();
}

float BarControl::CentreDistance() const { return DistanceFromIndex(IndexOfClosestBar()); }

void BarControl::Centre() {
  needCentre = true;
  centreDistance = DistanceFromIndex(IndexOfClosestBar());
}

void BarControl::ForceCentre() { needCentre = false; }

GenerateBarPositions& BarControl::Row(int index) const {
  // A dead slime falling far below the field asks for rows that are not there: the nearest
  // row answers instead of memory past the rows.
  int last = static_cast<int>(bars.size()) - 1;
  return *bars[static_cast<size_t>(std::clamp(index, 0, std::max(last, 0)))];
}

void BarControl::UpdateAttachedBarIndex(int index) {
  closestBar = &Row(index);
  if (!slimeBars) return;
  Vec3 p = closestBar->gameObject().position();
  // The pair goes to the caught row first and then lays out its bars in world coordinates, so
  // they lie exactly over the row's bars even when the row object stands aside for a ring.
  slimeBars->gameObject().SetPosition(p);
  slimeBars->SetPosition(closestBar->gap, closestBar->offset, false, false, 0);
}

void BarControl::UpdateAttachedBar() { UpdateAttachedBarIndex(IndexOfClosestBar()); }

void BarControl::resetRings() {
  for (int i = 0; i < Length; ++i)
    if (bars[static_cast<size_t>(i)]->ringSet) bars[static_cast<size_t>(i)]->ringUsable = true;
}

void BarControl::ScoreRecalibration(int index) {
  for (size_t i = 0; i < bars.size(); ++i) bars[i]->scoreNumber = index - static_cast<int>(i);
}

void BarControl::ScoreUpdate() {
  if (!scoretracker) return;
  int n = Row(IndexOfClosestBar()).scoreNumber;
  if (n > scoretracker->TotalScore)
    scoretracker->Set(n);
  else if (n < 0)
    scoretracker->DownMessage();
}

float BarControl::InGap(Vec2 pos, float scale) const {
  float x = pos.x;
  const GenerateBarPositions& row =
      Row(static_cast<int>(Round((pos.y + FieldHeight() - kRowLine) * kRowsPerUnit)) + kRowOnLine);
  if (row.gap == 0) return x;
  float half = GenerateBarPositions::GetLength() / 2;
  float leftEnd = row.GetleftPos() + half;
  float rightEnd = row.GetRightPos() - half;
  float h = scale / 2;
  float dl = (leftEnd + h) - x;
  float dr = x - (rightEnd - h);
  // Within half its size of a bar's end the slime still hangs, drawn back onto the end.
  if (dl >= 0 && dl > dr) return std::min(x, leftEnd);
  if (dr >= 0 && dr > dl) return std::max(x, rightEnd);
  return kInGapMarker;
}

void BarControl::LateUpdate() {
  if (needCentre) {
    float step = centreDistance * kEaseShare;
    Vec3 target{0, FieldHeight() + step, 0};
    centreDistance -= step;
    if (Abs(centreDistance) > kEaseDone)
      gameObject().SetPosition(target);
    else
      needCentre = false;
  }
  // The course scrolled this frame before it jumps back up: sweep that scroll first, or a pellet
  // the slime climbed into during this frame would be forgotten with the jump.
  if (FieldHeight() <= -kRowSpacing) world().TestTriggersNow();
  while (FieldHeight() <= -kRowSpacing) {
    if (scores) scores->UpdateCycle();
    if (pellet) pellet->UpdateCycle(FieldHeight());
    UpdateCycle();
  }
}

void BarControl::UpdateCycle() {
  if (slimeBars) slimeBars->gameObject().Translate({0, -kRowSpacing, 0});
  if (calc) calc->AddToOffset(kRowSpacing);
  gameObject().Translate({0, kRowSpacing, 0});

  struct Layout {
    float gap, offset;
    bool ringSet, ringUsable;
    float ringPos;
    int scoreNumber;
  };
  auto take = [](const GenerateBarPositions& r) {
    return Layout{r.gap, r.offset, r.ringSet, r.ringUsable, r.ringPos, r.scoreNumber};
  };
  Layout carried = take(*bars[0]);
  // Held at the 32-bit limit: a run long enough to get there must not wrap to negative rows.
  int topNumber = SaturatingAdd(Row(5).scoreNumber, 6);
  bars[0]->GeneratePosition();
  bars[0]->scoreNumber = topNumber;
  for (int i = 1; i < Length; ++i) {
    GenerateBarPositions& row = *bars[static_cast<size_t>(i)];
    Layout own = take(row);
    row.scoreNumber = carried.scoreNumber;
    row.SetPosition(carried.gap, carried.offset, carried.ringSet, carried.ringUsable, carried.ringPos);
    carried = own;
  }
  // The field jumped up by 4 while every layout moved one row down: nothing the slime could touch
  // moved on screen, so the jump must not count as passing through a ring or a pellet.
  world().WarpColliders(gameObject());
}

void BarControl::DumpState(StateWriter& w) const {
  w.Field("fieldHeight", FieldHeight());
  w.Field("needCentre", needCentre);
  w.Field("centreDistance", centreDistance);
  w.Field("Length", Length);
  w.BeginArray("bars");
  for (const GenerateBarPositions* row : bars) {
    w.BeginObject();
    w.Field("gap", row->gap);
    w.Field("offset", row->offset);
    w.Field("scoreNumber", row->scoreNumber);
    w.Field("ringSet", row->ringSet);
    w.Field("ringUsable", row->ringUsable);
    w.Field("ringPos", row->ringPos);
    w.EndObject();
  }
  w.EndArray();
}

}  // namespace gloop
