#pragma once
// The words of a death text, chosen when the copy starts: a line from the ordinary list, or from
// the new-best list when the run beat the best score stored when it began.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"

namespace gloop {

class TextLabel;

class DeathText : public Component {
 public:
  GLOOP_COMPONENT(DeathText)
  /// Both lists must hold at least one line.
  DeathText(TextLabel* label, std::vector<std::string> deathLines, std::vector<std::string> newBestLines)
      : textLabel(label), deathMessages(std::move(deathLines)), newHighScoreMessages(std::move(newBestLines)) {}
  void Start() override;
  void DumpState(StateWriter& w) const override;

 private:
  TextLabel* textLabel;
  std::vector<std::string> deathMessages;
  std::vector<std::string> newHighScoreMessages;
  int32_t randomInt = 0;
};

}  // namespace gloop
