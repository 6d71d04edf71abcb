/*
 * Builds the numbers beside the bar rows and the two floating texts, whose look is driven by
 * animation clips made in code. A floating text is a parent object with its logic, a
 * DestroyMessage and an Animator, and a child holding the visible label. Its animator starts in an
 * unseen waiting state, moves to one clip by the parameters set on it, and that clip's last event
 * destroys the object. BuildTextMaker ties the two text builders to their spawner.
 */
#include "scenes/GameSceneTexts.h"

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "game/course/BarControl.h"
#include "game/course/GenerateBarPositions.h"
#include "game/score/DeathText.h"
#include "game/score/DestroyMessage.h"
#include "game/score/DisplayBarScores.h"
#include "game/score/MilestoneText.h"
#include "game/score/ScoresControl.h"
#include "game/score/TextMaker.h"
#include "platform/Animation.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/World.h"
#include "scenes/GameScene.h"
#include "scenes/GameSceneData.h"

namespace gloop {
namespace {

namespace data = game_scene;
using Prop = AnimTrack::Property;
using Cond = AnimCondition;

// The words sit on a child of the text's object, so the clips move and scale them around the
// place the spawner chose instead of overwriting it.
constexpr const char* kWords = "Words";

TextLabel& AddWords(World& w, GameObject& text, float size, Color color) {
  auto& words = w.Create(kWords, &text);
  auto& label = words.Add<TextLabel>();
  label.fontSize = size;
  label.color = color;
  label.sortingOrder = data::textOrder;
  return label;
}

// The last event of every clip: the text has played and goes.
AnimEvent Vanish(float at) {
  // The event receives the animator's own object, not the words child, so DestroyMessage has to
  // sit beside the Animator. Without one the event does nothing and the faded text stays.
  return {at, [](GameObject& o) {
            if (auto* d = o.Get<DestroyMessage>()) d->DestroyObject();
          }};
}

// Each track made here aims at the child by the name in kWords, the same constant AddWords creates
// it with.
AnimTrack Track(Prop property, std::vector<AnimKey> keys) { return {kWords, property, std::move(keys)}; }

// Before its variant is chosen a text waits unseen (it is chosen before the first frame runs).
AnimState Waiting() { return {"Wait", 1, false, {Track(Prop::Alpha, {{0, {0, 0, 0, 0}}})}, {}}; }

// The three clips share one fade: in by 0.15 s, full until 65% of the length, then out. With a
// length of 2 s the fade out would start at 1.3 s. The length has to stay above 0.3 s, or the
// slide's keys would fall out of time order.
AnimatorControllerRef DeathTextAnimations() {
  auto c = std::make_shared<AnimatorController>();
  const float t = data::deathTextLength, rise = data::deathTextRise, drift = data::deathTextDrift;
  const AnimTrack fade =
      Track(Prop::Alpha, {{0, {0, 0, 0, 0}}, {0.15f, {1, 0, 0, 0}}, {t * 0.65f, {1, 0, 0, 0}}, {t, {0, 0, 0, 0}}});
  // Centred: swells a little and rises as it fades.
  AnimState rise_{"Rise",
                  t,
                  false,
                  {Track(Prop::Position, {{0, {0, 0, 0, 0}}, {t, {0, rise, 0, 0}}}),
                   Track(Prop::Scale, {{0, {0.7f, 0.7f, 1, 0}}, {0.2f, {1, 1, 1, 0}}}), fade},
                  {Vanish(t)}};
  // Near a wall: drifts in from that wall's side, then rises a little less.
  auto slide = [&](const char* name, float from) {
    // The names tell the direction of travel: SlideRight starts at -drift, left of the chosen
    // place, and reaches it after 0.3 s.
    return AnimState{
        name,
        t,
        false,
        {Track(Prop::Position, {{0, {from, 0, 0, 0}}, {0.3f, {0, 0, 0, 0}}, {t, {0, rise * 0.6f, 0, 0}}}), fade},
        {Vanish(t)}};
  };
  c->defaultState = "Wait";
  c->states = {Waiting(), rise_, slide("SlideRight", -drift), slide("SlideLeft", drift)};
  // Two flags choose among three clips, and a copy with neither flag true takes SlideLeft. Centre
  // therefore has to be set before the animator first steps, or a centred text would slide in from
  // the right.
  c->transitions = {
      {"Wait", "Rise", {{"Centre", Cond::Mode::IsTrue, 0}}, false, 1},
      {"Wait", "SlideRight", {{"Right", Cond::Mode::IsTrue, 0}}, false, 1},
      {"Wait", "SlideLeft", {{"Right", Cond::Mode::IsFalse, 0}, {"Centre", Cond::Mode::IsFalse, 0}}, false, 1},
  };
  return c;
}

// Both clips begin to leave at 80% of the length. At 2 s the sweep would rest in place from 0.42 s
// to 1.6 s and be gone at 2 s. A length under about 0.53 s would put the 80% key before the one at
// 0.42 s.
AnimatorControllerRef MilestoneTextAnimations() {
  auto c = std::make_shared<AnimatorController>();
  const float t = data::milestoneTextLength, s = data::milestoneSweep;
  // State 1: pops up past its size, settles, and fades out as it swells again.
  AnimState pop{"Pop",
                t,
                false,
                {Track(Prop::Scale, {{0, {0.2f, 0.2f, 1, 0}},
                                     {0.18f, {1.25f, 1.25f, 1, 0}},
                                     {0.32f, {1, 1, 1, 0}},
                                     {t * 0.8f, {1, 1, 1, 0}},
                                     {t, {1.15f, 1.15f, 1, 0}}}),
                 Track(Prop::Alpha, {{0, {1, 0, 0, 0}}, {t * 0.8f, {1, 0, 0, 0}}, {t, {0, 0, 0, 0}}})},
                {Vanish(t)}};
  // State 2: sweeps in from the left, overshoots a touch, holds, and sweeps on out to the right.
  AnimState sweep{
      "Sweep",
      t,
      false,
      {Track(Prop::Position, {{0, {-s, 0, 0, 0}},
                              {0.3f, {0.35f, 0, 0, 0}},
                              {0.42f, {0, 0, 0, 0}},
                              {t * 0.8f, {0, 0, 0, 0}},
                              {t, {s, 0, 0, 0}}}),
       Track(Prop::Alpha, {{0, {0, 0, 0, 0}}, {0.2f, {1, 0, 0, 0}}, {t * 0.8f, {1, 0, 0, 0}}, {t, {0, 0, 0, 0}}})},
      {Vanish(t)}};
  c->defaultState = "Wait";
  c->states = {Waiting(), pop, sweep};
  // State has to become 1 or 2. On another value the text stays in Wait, unseen, and no Vanish
  // event comes to remove it.
  c->transitions = {
      {"Wait", "Pop", {{"State", Cond::Mode::Equals, 1}}, false, 1},
      {"Wait", "Sweep", {{"State", Cond::Mode::Equals, 2}}, false, 1},
  };
  return c;
}

}  // namespace

// Labels are made and stored in row order, so entry i of the scores list belongs to row i of the
// bars. With no rows the bars still receive a ScoresControl, with an empty list.
void BuildRowLabels(World& w, GameObject& field, BarControl& bars) {
  auto& labels = w.Create("ScoreLabels", &field);
  auto& scores = labels.Add<ScoresControl>();
  for (size_t i = 0; i < bars.bars.size(); ++i) {
    auto& o = w.Create("Label" + std::to_string(i), &labels);
    o.localPosition = {data::rowLabelX, RowHeight(static_cast<int>(i)) + data::rowLabelRise, 0};
    auto& text = o.Add<TextLabel>();
    text.fontSize = data::rowLabelSize;
    text.color = data::rowLabelColor;
    text.align = TextAlign::Left;
    text.sortingOrder = data::rowLabelOrder;
    auto& label = o.Add<DisplayBarScores>(&text);
    // The number comes from the row itself, not from the index, so each row needs its scoreNumber
    // before this runs.
    label.SetScore(bars.bars[i]->scoreNumber);
    scores.scores.push_back(&label);
  }
  bars.scores = &scores;
}

// The words are made first because DeathText takes their label when it is constructed. No place is
// set here, since the spawner chooses one for each text.
GameObject& BuildDeathText(World& w) {
  auto& text = w.Create("DeathText");
  auto& label = AddWords(w, text, data::deathTextSize, data::deathTextColor);
  text.Add<DeathText>(
      &label, std::vector<std::string>(std::begin(data::deathMessages), std::end(data::deathMessages)),
      std::vector<std::string>(std::begin(data::newHighScoreMessages), std::end(data::newHighScoreMessages)));
  text.Add<DestroyMessage>();
  text.Add<Animator>().controller = DeathTextAnimations();
  return text;
}

GameObject& BuildMilestoneText(World& w) {
  auto& text = w.Create("MilestoneText");
  // The place goes on the parent; the sweep's offsets act on the words child and so stay relative
  // to it.
  text.localPosition = data::milestoneTextPlace;
  auto& label = AddWords(w, text, data::milestoneTextSize, data::milestoneTextColor);
  text.Add<MilestoneText>(&label);
  text.Add<DestroyMessage>();
  text.Add<Animator>().controller = MilestoneTextAnimations();
  return text;
}

// Passes the builder functions themselves, so no text object is created by this line.
TextMaker& BuildTextMaker(World& w) { return w.Create("TextMaker").Add<TextMaker>(BuildDeathText, BuildMilestoneText); }

}  // namespace gloop
