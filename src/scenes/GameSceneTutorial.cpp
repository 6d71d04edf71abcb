#include "scenes/GameSceneTutorial.h"

#include <memory>

#include "frontend/Tutorial.h"
#include "platform/Animation.h"
#include "platform/GameObject.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "scenes/MenuData.h"
#include "scenes/SceneKit.h"

namespace gloop {
namespace {

namespace data = menu_data;

// The hints draw at their order, over the game's interface.
UiRect& Place(GameObject& o, const data::UiPlace& p) { return scene_kit::Place(o, p, data::hintOrder); }

// A looping clip of one track on the animator's own object.
AnimatorControllerRef Loop(const char* name, float length, AnimTrack track) {
  auto c = std::make_shared<AnimatorController>();
  c->defaultState = name;
  c->states = {{name, length, true, {std::move(track)}, {}}};
  return c;
}

// A hint: its words and a finger that shows the gesture.
GameObject& Hint(World& w, GameObject& parent, const char* name, const char* text, const data::UiPlace& fingerPlace,
                 AnimatorControllerRef gesture) {
  auto& hint = w.Create(name, &parent);
  auto& words = w.Create("Text", &hint);
  Place(words, data::hintText);
  scene_kit::Label(words, text, data::hintText.fontSize, data::hintColor).mustRead = true;
  auto& finger = w.Create("Finger", &hint);
  Place(finger, fingerPlace);
  scene_kit::Image(finger, "finger", data::fingerColor);
  finger.Add<Animator>().controller = std::move(gesture);
  return hint;
}

}  // namespace

Tutorial& BuildGameSceneTutorial(World& w, SlimeControl& slime) {
  auto& obj = w.Create("Tutorial");
  auto& tutorial = obj.Add<Tutorial>();
  tutorial.slime = &slime;

  // Drag: the finger pulls down from the slime, holds, and goes back up to start again.
  const Vec2 f = data::finger.offset;
  const float t = data::dragLoop, d = data::fingerTravel;
  AnimTrack pull{"",
                 AnimTrack::Property::UiOffset,
                 {{0, {f.x, f.y, 0, 0}},
                  {t * 0.55f, {f.x, f.y - d, 0, 0}},
                  {t * 0.8f, {f.x, f.y - d, 0, 0}},
                  {t, {f.x, f.y, 0, 0}}}};
  tutorial._drag = &Hint(w, obj, "DragHint", data::dragText, data::finger, Loop("Pull", t, pull));

  // Tap: the finger presses (shrinks a little) and lifts.
  const float p = data::tapLoop;
  AnimTrack press{"",
                  AnimTrack::Property::UiScale,
                  {{0, {1, 1, 0, 0}}, {p * 0.3f, {0.82f, 0.82f, 0, 0}}, {p * 0.5f, {1, 1, 0, 0}}, {p, {1, 1, 0, 0}}}};
  tutorial._tap = &Hint(w, obj, "TapHint", data::tapText, data::tapFinger, Loop("Press", p, press));
  // A tap in the first moments of the hint does nothing, so the hint says to wait until then;
  // its clip starts as the hint shows, with the tutorial's own wait.
  GameObject& tap = *tutorial._tap;
  auto& wait = w.Create("Wait", &tap);
  Place(wait, data::hintText);
  scene_kit::Label(wait, data::waitText, data::hintText.fontSize, data::hintColor).mustRead = true;
  const float delay = Tutorial::kTapDelay;
  AnimState waiting{"Waiting",
                    delay,
                    false,
                    {{"Wait", AnimTrack::Property::Active, {{0, {1, 0, 0, 0}}, {delay, {0, 0, 0, 0}}}},
                     {"Text", AnimTrack::Property::Active, {{0, {0, 0, 0, 0}}, {delay, {1, 0, 0, 0}}}},
                     {"Finger", AnimTrack::Property::Active, {{0, {0, 0, 0, 0}}, {delay, {1, 0, 0, 0}}}}},
                    {}};
  auto c = std::make_shared<AnimatorController>();
  c->defaultState = waiting.name;
  c->states = {waiting};
  tap.Add<Animator>().controller = c;
  tap.Find("Text")->SetActive(false);
  tap.Find("Finger")->SetActive(false);
  tutorial._tap->SetActive(false);
  return tutorial;
}

}  // namespace gloop
