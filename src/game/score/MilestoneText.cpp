/*
 * Puts the words `TextMaker` passes after spawning into the label, if any.
 */
#include "game/score/MilestoneText.h"

#include "platform/Render.h"

namespace gloop {

void MilestoneText::setText(const std::string& text) {
  if (textLabel) textLabel->text = text;
}

}  // namespace gloop
