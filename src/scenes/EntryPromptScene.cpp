#include "scenes/EntryPromptScene.h"

#include <memory>
#include <string>

#include "frontend/YesNoSelect.h"
#include "platform/Animation.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "scenes/FrontEndData.h"
#include "scenes/SceneKit.h"

namespace gloop {

namespace {

namespace data = front_end;
using scene_kit::Image;
using scene_kit::Label;
using scene_kit::Place;

// A control: its capsule, and its text as a child so it scales with a press.
UiButton& Control(World& w, GameObject& parent, const std::string& name, const data::UiPlace& p, Color color,
                  const char* text, Color textColor) {
  return scene_kit::Control(w, parent, name, name + "Label", p, {"button", color, text, textColor});
}

// "Idle" until an answer. "Load" (after yes): the yes control pops, the panel swells a little
// and shrinks away; its events give the pulse and open the game. "Press" (after no): the no
// control squeezes and springs back.
AnimatorControllerRef PromptAnimations() {
  const float t = data::loadLength;
  AnimTrack pop{"Panel/YesButton",
                AnimTrack::Property::UiScale,
                {{0, {1, 1, 0, 0}}, {t * 0.15f, {1.12f, 1.12f, 0, 0}}, {t * 0.3f, {0.96f, 0.96f, 0, 0}}}};
  AnimTrack away{
      "Panel", AnimTrack::Property::UiScale, {{0, {1, 1, 0, 0}}, {t * 0.35f, {1.04f, 1.04f, 0, 0}}, {t, {0, 0, 0, 0}}}};
  AnimTrack fade{"Panel", AnimTrack::Property::Alpha, {{t * 0.35f, {1, 0, 0, 0}}, {t, {0, 0, 0, 0}}}};
  AnimState load{"Load",
                 t,
                 false,
                 {pop, away, fade},
                 {{data::loadVibrateAt, [](GameObject& o) { o.Get<YesNoSelect>()->Vibrate(); }},
                  {data::loadSceneAt, [](GameObject& o) { o.Get<YesNoSelect>()->SceneLoad(); }}}};
  const float p = data::pressLength, k = data::pressScale;
  AnimTrack squeeze{
      "Panel/NoButton", AnimTrack::Property::UiScale, {{0, {1, 1, 0, 0}}, {p * 0.4f, {k, k, 0, 0}}, {p, {1, 1, 0, 0}}}};
  AnimState press{"Press", p, false, {squeeze}, {}};
  auto c = std::make_shared<AnimatorController>();
  c->defaultState = "Idle";
  c->states = {{"Idle", 1, true, {}, {}}, load, press};
  using Cond = AnimCondition;
  // Once on its way out, the prompt answers nothing more.
  c->transitions = {{"Idle", "Load", {{"Load", Cond::Mode::Trigger, 0}}, false, 1},
                    {"Press", "Load", {{"Load", Cond::Mode::Trigger, 0}}, false, 1},
                    {"Idle", "Press", {{"Press", Cond::Mode::Trigger, 0}}, false, 1},
                    {"Press", "Press", {{"Press", Cond::Mode::Trigger, 0}}, false, 1},
                    {"Press", "Idle", {}, true, 1}};
  return c;
}

}  // namespace

void BuildEntryPromptScene(World& w) {
  scene_kit::MainCamera(w, data::background);

  auto& root = w.Create("Prompt");
  auto& prompt = root.Add<YesNoSelect>();
  auto& anim = root.Add<Animator>();
  anim.controller = PromptAnimations();
  prompt.anim = &anim;
  prompt.select = MakeClip("selectSound");
  prompt.soundSrc = &w.Create("PromptSound", &root).Add<AudioPlayer>();
  prompt.collection = data::warmUpCollection;

  auto& panel = w.Create("Panel", &root);
  Place(panel, data::promptPanel);
  Image(panel, "panel", data::panelColor);
  auto& emblem = w.Create("Emblem", &panel);
  Place(emblem, data::promptEmblem);
  Image(emblem, "emblem", data::slimeColor);
  auto& question = w.Create("Question", &panel);
  Place(question, data::promptQuestion);
  Label(question, data::promptQuestionText, data::promptQuestion.fontSize, data::textColor);

  UiButton& yes =
      Control(w, panel, "YesButton", data::promptYes, data::yesColor, data::promptYesText, data::yesTextColor);
  UiButton& no = Control(w, panel, "NoButton", data::promptNo, data::noColor, data::promptNoText, data::textColor);
  yes.pressSound = nullptr;  // the answer's own chirp
  // An answer given, the controls stay still while the prompt leaves.
  yes.onPress = [&prompt, &yes, &no] {
    yes.interactable = false;
    no.interactable = false;
    prompt.yesSelect();
  };
  no.onPress = [&prompt, &anim] {
    anim.SetTrigger("Press");
    prompt.noSelect();
  };
}

}  // namespace gloop
