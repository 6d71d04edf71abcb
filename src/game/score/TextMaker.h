#pragma once
// Stand-in until the real floating texts are built: records the death messages asked for.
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
  void createDeathText(Vec3 position) {
    ++deathTextCalls;
    lastDeathTextPosition = position;
  }
  void DumpState(StateWriter& w) const override;

  int deathTextCalls = 0;
  Vec3 lastDeathTextPosition{};
};

}  // namespace gloop
