// The death and milestone texts of the real game scene: where each is placed, which animation
// it plays, which line it says, and that it removes itself when its clip has played.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "FloatingTexts.h"
#include "GameFixture.h"
#include "game/course/GenerateBarPositions.h"
#include "game/score/DeathText.h"
#include "game/score/MilestoneText.h"
#include "game/score/ScoreTracker.h"
#include "game/score/TextMaker.h"
#include "platform/Animation.h"
#include "scenes/GameSceneData.h"

namespace gloop {
namespace {

namespace data = game_scene;
using testing::LiveTexts;
using testing::WordsOf;

struct TextScene : testing::GameFixture {
  TextScene() { Frames(1); }  // the spawner registers when it starts
  TextMaker& maker() { return *TextMaker::instance; }
  GameObject& NewDeathText(Vec3 at) {
    TextMaker::CreateDeathText(at);
    return *LiveTexts<DeathText>(maker()).back();
  }
  GameObject& NewMilestoneText(const std::string& words) {
    TextMaker::CreateMilestoneText(words);
    return *LiveTexts<MilestoneText>(maker()).back();
  }
};

template <size_t N>
bool OneOf(const std::string& line, const char* const (&lines)[N]) {
  return std::find(std::begin(lines), std::end(lines), line) != std::end(lines);
}

TEST(DeathText, PlacedAboveThePointAndPulledInFromTheWalls) {
  struct Case {
    Vec3 asked, placed;
    bool centre, right;
    const char* clip;
  };
  const Case cases[] = {
      {{0.5f, -2, 0}, {-1, -1, 0}, false, false, "SlideLeft"},  // near the right wall: 1.5 to the left
      {{-1, -2, 0}, {0, -1, 0}, false, true, "SlideRight"},     // near the left wall: 1 to the right
      {{0.49f, -2, 0}, {0.49f, -1, 0}, true, false, "Rise"},    // in the middle: where it is
      {{0, -7, 0}, {0, -6, 0}, true, false, "Rise"},            // the fall out of the field
      {{3.2f, 1.5f, 0}, {1.7f, 2.5f, 0}, false, false, "SlideLeft"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "asked at x " << c.asked.x << ", y " << c.asked.y);
    TextScene s;
    GameObject& text = s.NewDeathText(c.asked);
    EXPECT_EQ(text.parent(), &s.maker().gameObject());
    EXPECT_NEAR(text.position().x, c.placed.x, 1e-6f);
    EXPECT_NEAR(text.position().y, c.placed.y, 1e-6f);
    Animator& anim = *text.Get<Animator>();
    EXPECT_EQ(anim.GetBool("Centre"), c.centre);
    EXPECT_EQ(anim.GetBool("Right"), c.right);
    s.Frames(1);
    EXPECT_EQ(anim.state(), c.clip);
    EXPECT_TRUE(OneOf(WordsOf(text), data::deathMessages)) << WordsOf(text);
  }
}

TEST(DeathText, ARunThatBeatTheBestSaysANewBestLine) {
  TextScene s;
  ScoreTracker::instance->Set(1);  // nothing stored: any score is a new best
  ASSERT_TRUE(ScoreTracker::newHighScoreCheck());
  std::set<std::string> said;
  for (int i = 0; i < 12; ++i) {
    GameObject& text = s.NewDeathText({0, -2, 0});
    s.Frames(1);  // the line is chosen when the copy starts
    EXPECT_TRUE(OneOf(WordsOf(text), data::newHighScoreMessages)) << WordsOf(text);
    said.insert(WordsOf(text));
  }
  EXPECT_GT(said.size(), 1u) << "the line is drawn, not fixed";
  ScoreTracker::instance->resetHighScoreCheck();
  GameObject& plain = s.NewDeathText({0, -2, 0});
  s.Frames(1);
  EXPECT_TRUE(OneOf(WordsOf(plain), data::deathMessages)) << WordsOf(plain);
}

TEST(MilestoneText, KeepsTheTemplatesPlaceAndPlaysOneOfTwoVariants) {
  TextScene s;
  std::set<int> states;
  for (int i = 0; i < 10; ++i) {
    GameObject& text = s.NewMilestoneText("Sticky start!");
    EXPECT_EQ(text.parent(), &s.maker().gameObject());
    EXPECT_EQ(text.localPosition, data::milestoneTextPlace);
    EXPECT_EQ(WordsOf(text), "Sticky start!");
    const Animator& anim = *text.Get<Animator>();
    const int state = anim.GetInteger("State");
    ASSERT_TRUE(state == 1 || state == 2) << state;
    states.insert(state);
    s.Frames(1);
    EXPECT_EQ(anim.state(), state == 1 ? "Pop" : "Sweep");
  }
  EXPECT_EQ(states.size(), 2u) << "both variants come up";
}

TEST(FloatingTexts, EachTextRemovesItselfWhenItsClipHasPlayed) {
  TextScene s;
  for (int i = 0; i < 4; ++i) s.NewMilestoneText("Half a hundred!");  // both variants, with this seed
  s.NewDeathText({0, -2, 0});
  s.NewDeathText({2, -2, 0});
  s.NewDeathText({-2, -2, 0});
  // One frame short of the death clip's end, all are still there.
  const int deathFrames = static_cast<int>(data::deathTextLength * 60);
  s.Frames(deathFrames - 1);
  EXPECT_EQ(LiveTexts<DeathText>(s.maker()).size(), 3u);
  EXPECT_EQ(LiveTexts<MilestoneText>(s.maker()).size(), 4u);
  s.Frames(2);
  EXPECT_TRUE(LiveTexts<DeathText>(s.maker()).empty());
  EXPECT_EQ(LiveTexts<MilestoneText>(s.maker()).size(), 4u) << "the milestone clip is longer";
  s.Frames(static_cast<int>((data::milestoneTextLength - data::deathTextLength) * 60) + 2);
  EXPECT_TRUE(LiveTexts<MilestoneText>(s.maker()).empty());
  EXPECT_TRUE(s.maker().gameObject().children().empty()) << "nothing is left behind";
}

// Which line a text says and which way it moves are drawn apart from the course: the same
// seed lays out the same rows whether texts were shown or not.
TEST(FloatingTexts, ShowingTextsLeavesTheCourseAlone) {
  // One scene at a time: the class-level entry points reach the newest one.
  auto course = [](int texts) {
    TextScene s;
    for (int i = 0; i < texts; ++i) {
      s.NewMilestoneText("Triple digits!");
      s.NewDeathText({0, -2, 0});
    }
    std::vector<float> layout;
    for (int shift = 0; shift < 8; ++shift) {
      s.bars().gameObject().localPosition.y = -4;
      s.Frames(1);
      for (const GenerateBarPositions* row : s.bars().bars) layout.insert(layout.end(), {row->gap, row->offset});
    }
    return layout;
  };
  EXPECT_EQ(course(0), course(5));
}

}  // namespace
}  // namespace gloop
