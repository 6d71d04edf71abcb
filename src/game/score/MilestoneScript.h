#pragma once
// A two-line popup for a milestone, filled from what the scene set: the score on top, the
// message below.
#include <cstdint>
#include <string>
#include <utility>

#include "platform/Component.h"

namespace gloop {

class UiLabel;

class MilestoneScript : public Component {
 public:
  GLOOP_COMPONENT(MilestoneScript)
  MilestoneScript(int32_t score, std::string message, UiLabel* top, UiLabel* bottom)
      : scoreAchieved(score), milestoneMessage(std::move(message)), topText(top), bottomText(bottom) {}
  void Start() override;
  void DumpState(StateWriter& w) const override;

 private:
  int32_t scoreAchieved;
  std::string milestoneMessage;
  UiLabel* topText;
  UiLabel* bottomText;
};

}  // namespace gloop
