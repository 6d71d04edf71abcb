#pragma once
// Stand-in until the real row labels are built: records the label shifts the bar field asks for.
#include "platform/Component.h"

namespace gloop {

class ScoresControl : public Component {
 public:
  GLOOP_COMPONENT(ScoresControl)

  /// One label shift, in step with a row shift.
  void UpdateCycle() { ++updateCycleCalls; }
  void DumpState(StateWriter& w) const override;

  int updateCycleCalls = 0;
};

}  // namespace gloop
