#pragma once
// The one spawner of the texts that float over the play field: a death line where the slime
// died, and a milestone message from the score tracker. Each is a copy of a template the scene
// gives, placed and set off on one of its animation variants; the copy removes itself when its
// animation has played.
#include <string>
#include <utility>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/World.h"

namespace gloop {

class TextMaker : public Component, public SingleInstance<TextMaker> {
 public:
  GLOOP_COMPONENT(TextMaker)

  /// The death text's template carries a `DeathText`, a text label and an animator with the
  /// booleans "Centre" and "Right"; the milestone text's a `MilestoneText` and an animator with
  /// the integer "State".
  TextMaker(Template deathText, Template milestoneText)
      : deathTextTemplate(std::move(deathText)), milestoneTextTemplate(std::move(milestoneText)) {}

  void Start() override { RegisterInstance(); }
  /// Shows a death line a little above `position` (world units), kept clear of the walls.
  static void CreateDeathText(Vec3 position) {
    if (instance) instance->createDeathText(position);
  }
  /// Shows a milestone message over the play field.
  static void CreateMilestoneText(const std::string& text) {
    if (instance) instance->createMilestoneText(text);
  }
  void createDeathText(Vec3 position);
  void createMilestoneText(const std::string& text);

 private:
  Template deathTextTemplate;
  Template milestoneTextTemplate;
};

}  // namespace gloop
