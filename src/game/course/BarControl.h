#pragma once
// The bar field: the scrolling stack of bar rows. It answers the slime's catch questions,
// keeps a copy of the caught row, credits the row's number to the score, eases the caught row
// onto the row line and recycles rows as the course climbs.
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace gloop {

class GenerateBarPositions;
class PelletControl;
class ScoresControl;
class ScoreTracker;
class DistanceCalculator;

class BarControl : public Component {
 public:
  GLOOP_COMPONENT(BarControl)

  std::vector<GenerateBarPositions*> bars;  // top first, 4 units apart; at least 6
  PelletControl* pellet = nullptr;
  ScoresControl* scores = nullptr;
  ScoreTracker* scoretracker = nullptr;
  DistanceCalculator* calc = nullptr;
  GenerateBarPositions* slimeBars = nullptr;  // the bar pair the slime visibly hangs from

  void Start() override;
  void LateUpdate() override;

  /// Eases the field so that the third row from the bottom lies on the row line.
  void Reset();
  /// Rounds halves away from zero.
  static float Round(float value);
  static float Abs(float value);
  /// The row nearest the row line.
  int IndexOfClosestBar() const;
  /// How far (world units, up positive) the field must move for row `index` to lie on the row line.
  float DistanceFromIndex(int index) const;
  float CentreDistance() const;
  /// Starts easing the nearest row onto the row line.
  void Centre();
  /// Stops the easing.
  void ForceCentre();
  /// Copies row `index` into the slime's bar pair and puts the pair where that row is.
  void UpdateAttachedBarIndex(int index);
  void UpdateAttachedBar();
  /// Makes every shown ring usable again.
  void resetRings();
  /// Numbers the rows: row i is worth `index` - i.
  void ScoreRecalibration(int index);
  /// Credits the nearest row's number to the score.
  void ScoreUpdate();
  /// Where something of size `scale` at `pos` (field-relative slime frame) may hang on the row
  /// at its height, or -6 over an opening.
  float InGap(Vec2 pos, float scale) const;
  /// One row shift: the field rises by 4 and every layout moves one row down.
  void UpdateCycle();

  /// The field height: the world y of the field's object.
  float FieldHeight() const;
  /// The row at a computed index, clamped into the rows.
  GenerateBarPositions& Row(int index) const;

  bool isCentring() const { return needCentre; }
  float remainingCentre() const { return centreDistance; }
  GenerateBarPositions* caughtRow() const { return closestBar; }
  void DumpState(StateWriter& w) const override;

  static constexpr float kInGapMarker = -6;

 private:
  bool needCentre = false;
  float centreDistance = 0;
  int Length = 0;
  GenerateBarPositions* closestBar = nullptr;
};

}  // namespace gloop
