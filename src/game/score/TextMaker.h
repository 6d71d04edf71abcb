#pragma once
// Stand-in until the real floating texts are built: records the death and milestone messages
// asked for.
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace gloop {

class TextMaker : public Component, public SingleInstance<TextMaker> {
 public:
  GLOOP_COMPONENT(TextMaker)

  void Awake() override { RegisterInstance(); }
  /// Shows the death message at `position` (world units).
  static void CreateDeathText(Vec3 position) {
    if (instance) instance->createDeathText(position);
  }
  /// Shows a milestone message over the play field.
  static void CreateMilestoneText(const std::string& text) {
    if (instance) instance->createMilestoneText(text);
  }
  void createDeathText(Vec3 position) {
    ++deathTextCalls;
    lastDeathTextPosition = position;
  }
  void createMilestoneText(const std::string& text) {
    ++milestoneTextCalls;
    lastMilestoneText = text;
  }
  void DumpState(StateWriter& w) const override;

  int deathTextCalls = 0;
  Vec3 lastDeathTextPosition{};
  int milestoneTextCalls = 0;
  std::string lastMilestoneText;
};

}  // namespace gloop
