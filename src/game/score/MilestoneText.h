#pragma once
// The words of a floating milestone text, filled by the spawner that copies it.
#include <string>

#include "platform/Component.h"

namespace gloop {

class TextLabel;

class MilestoneText : public Component {
 public:
  GLOOP_COMPONENT(MilestoneText)
  explicit MilestoneText(TextLabel* label = nullptr) : textLabel(label) {}
  void setText(const std::string& text);

 private:
  TextLabel* textLabel;
};

}  // namespace gloop
