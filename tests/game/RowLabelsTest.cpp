// The numbers beside the rows: they start as the rows are numbered, move down a label at every
// row shift of the real field so each stays by its row, and rows below the start show nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "GameFixture.h"
#include "game/course/GenerateBarPositions.h"
#include "game/score/DisplayBarScores.h"
#include "game/score/ScoresControl.h"
#include "platform/Render.h"
#include "scenes/GameSceneData.h"

namespace gloop {
namespace {

std::string Shown(const DisplayBarScores& label) { return label.gameObject().Get<TextLabel>()->text; }

TEST(RowLabels, ARowShiftMovesEveryNumberOneLabelDownAndTheLabelsStayByTheirRows) {
  testing::GameFixture g;
  ScoresControl& labels = g.Get<ScoresControl>();
  ASSERT_EQ(labels.scores.size(), 6u);
  auto expect = [&](const int32_t(&numbers)[6], const char* const(&texts)[6]) {
    for (size_t i = 0; i < 6; ++i) {
      SCOPED_TRACE("label " + std::to_string(i));
      const DisplayBarScores& label = *labels.scores[i];
      EXPECT_EQ(label.currentScore, numbers[i]);
      EXPECT_EQ(label.currentScore, g.bars().bars[i]->scoreNumber) << "the label and its row agree";
      EXPECT_EQ(Shown(label), texts[i]);
      // Beside its own row on screen, wherever the field stands.
      EXPECT_NEAR(label.gameObject().position().y - g.bars().bars[i]->gameObject().position().y,
                  game_scene::rowLabelRise, 1e-5f);
    }
  };
  expect({3, 2, 1, 0, -1, -2}, {"3", "2", "1", "0", "", ""});

  // The field has scrolled a whole row spacing down: its late step shifts the rows.
  g.bars().gameObject().localPosition.y = -4;
  g.Frames(1);
  ASSERT_EQ(g.bars().bars[0]->scoreNumber, 4) << "no row shift happened";
  // Label 5 takes −1 from the blank label above it: the shift passes numbers, not texts.
  expect({4, 3, 2, 1, 0, -1}, {"4", "3", "2", "1", "0", ""});
}

TEST(RowLabels, TheNewTopRowStopsAtTheLargestNumberInsteadOfWrapping) {
  testing::GameFixture g;
  ScoresControl& labels = g.Get<ScoresControl>();
  g.bars().bars[5]->scoreNumber = INT32_MAX - 3;
  labels.scores[5]->SetScore(INT32_MAX - 3);
  g.bars().gameObject().localPosition.y = -4;
  g.Frames(1);
  EXPECT_EQ(g.bars().bars[0]->scoreNumber, INT32_MAX);
  EXPECT_EQ(labels.scores[0]->currentScore, INT32_MAX);
  EXPECT_EQ(Shown(*labels.scores[0]), std::to_string(INT32_MAX));
}

TEST(RowLabels, NegativeNumbersAreKeptButShowNothing) {
  testing::GameFixture g;
  DisplayBarScores& label = *g.Get<ScoresControl>().scores[0];
  struct Case {
    int32_t score;
    const char* shown;
  };
  const Case cases[] = {{0, "0"}, {-1, ""}, {12, "12"}, {INT32_MIN, ""}};
  for (const Case& c : cases) {
    label.SetScore(c.score);
    EXPECT_EQ(label.currentScore, c.score);
    EXPECT_EQ(Shown(label), c.shown) << "score " << c.score;
  }
  // Renumbering from a row index gives the rows' own numbering, blanks below 0.
  ScoresControl& labels = g.Get<ScoresControl>();
  labels.ScoreReset(1);
  const char* shown[] = {"1", "0", "", "", "", ""};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(labels.scores[i]->currentScore, 1 - static_cast<int32_t>(i));
    EXPECT_EQ(Shown(*labels.scores[i]), shown[i]);
  }
}

}  // namespace
}  // namespace gloop
