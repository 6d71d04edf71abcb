#pragma once
// One bar row: a left and a right bar that slide sideways to open a gap, and an optional ring.
// A row's layout is a handful of numbers so the bar field can hand it down from row to row.
#include "platform/Component.h"
#include "platform/GameObject.h"

namespace gloop {

class GenerateBarPositions : public Component {
 public:
  GLOOP_COMPONENT(GenerateBarPositions)

  GameObject* bar1 = nullptr;  // the left bar; only its x is set here
  GameObject* bar2 = nullptr;  // the right bar; only its x is set here
  GameObject* ring = nullptr;  // child of the row object; inactive when the scene starts

  float gap = 0;     // 0 solid, 1.5..4 a gap row, exactly 10 an empty row
  float offset = 0;  // sideways shift of the bar pair
  int scoreNumber = 0;
  bool ringSet = false;
  bool ringUsable = false;
  float ringPos = 0;  // ring x, -1.25..1.25

  // Shared by every row: whether the next generated row gets an opening, and the bar length.
  static inline ClassLevel<bool> letGap{false};
  static inline ClassLevel<float> length{0};

  void Start() override;

  /// Gives the row a fresh random layout, following the shared alternation.
  void GeneratePosition();
  /// Stores a layout and places the ring and bars for it (x in world units).
  void SetPosition(float gap, float offset, bool ringSet, bool ringUsable, float ringPos);
  /// Makes the row empty, maybe with a ring.
  void SetEmpty();
  /// Puts both bars at x = 0 (a solid row) without touching `gap` or `offset`.
  void SetDefault();
  /// Shows or hides the ring and, when shown, moves the row object to `ringPos`.
  void setEnabledRing(bool value);
  bool HasGap() const { return gap != 0; }
  static float GetLength() { return length; }
  /// World x of the left bar's centre.
  float GetleftPos() const;
  /// World x of the right bar's centre.
  float GetRightPos() const;

  bool ringShownState() const { return prevRingSet; }
  void DumpState(StateWriter& w) const override;

 private:
  void PlaceBarX(GameObject* bar, float x);
  bool prevRingSet = false;
};

}  // namespace gloop
