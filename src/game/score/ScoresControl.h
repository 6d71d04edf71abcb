#pragma once
// The row labels of the bar field, top first, one per row. At every row shift the numbers move
// one label down in step with the rows' own numbers, so each label stays by its row on screen
// and the new top row gets the next number.
#include <cstdint>
#include <vector>

#include "platform/Component.h"

namespace gloop {

class DisplayBarScores;

class ScoresControl : public Component {
 public:
  GLOOP_COMPONENT(ScoresControl)

  /// One label shift, in step with a row shift: called by the field before its rows shift.
  void UpdateCycle();
  /// Numbers label i `index` − i, as the field numbers its rows.
  void ScoreReset(int32_t index);
  void DumpState(StateWriter& w) const override;

  /// Scene data: one label per row, in the field's row order (top first); at least 6.
  std::vector<DisplayBarScores*> scores;
};

}  // namespace gloop
