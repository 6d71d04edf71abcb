#pragma once
// One row's number beside its row: the score that catching on that row is worth. Rows below the
// start row keep their (negative) number but show nothing.
#include <cstdint>

#include "platform/Component.h"

namespace gloop {

class TextLabel;

class DisplayBarScores : public Component {
 public:
  GLOOP_COMPONENT(DisplayBarScores)
  static constexpr const char* emptyString = "";

  explicit DisplayBarScores(TextLabel* label = nullptr) : textLabel(label) {}
  /// Shows `score`, or nothing when it is negative; the number is kept either way.
  void SetScore(int32_t score);
  void DumpState(StateWriter& w) const override;

  /// The number this label stands for, also while it shows nothing.
  int32_t currentScore = 0;

 private:
  TextLabel* textLabel;
};

}  // namespace gloop
