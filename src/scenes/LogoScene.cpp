/*
 * Builds a camera and a "Logo" object that carries the load component and an animator, with the
 * emblem and the wordmark as its children. The animation's tracks name those children as "Emblem"
 * and "Wordmark", so a child renamed in the builder must be renamed in its tracks too. The drop's
 * keys are measured from the emblem's own offset in the scene data, so it ends where the builder
 * placed it.
 */
#include "scenes/LogoScene.h"

#include <memory>

#include "frontend/LogoLoad.h"
#include "platform/Animation.h"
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

// The emblem drops in from above, squashes as it lands and settles; the wordmark fades in after.
AnimatorControllerRef LogoAnimation() {
  const float t = data::logoDropLength, h = data::logoDropHeight;
  const Vec2 at = data::logoEmblem.offset;
  AnimTrack drop{"Emblem",
                 AnimTrack::Property::UiOffset,
                 {{0, {at.x, at.y + h, 0, 0}},
                  {t * 0.45f, {at.x, at.y - 18, 0, 0}},
                  {t * 0.7f, {at.x, at.y + 8, 0, 0}},
                  {t, {at.x, at.y, 0, 0}}}};
  // The scale keys share the drop's times: at 0.45 of the length the emblem is 18 below its place
  // and at its flattest, 1.16 wide by 0.84 high.
  AnimTrack squash{"Emblem",
                   AnimTrack::Property::UiScale,
                   {{0, {0.9f, 1.12f, 0, 0}},
                    {t * 0.45f, {1.16f, 0.84f, 0, 0}},
                    {t * 0.7f, {0.96f, 1.04f, 0, 0}},
                    {t, {1, 1, 0, 0}}}};
  AnimTrack fade{"Emblem", AnimTrack::Property::Alpha, {{0, {0, 0, 0, 0}}, {t * 0.25f, {1, 0, 0, 0}}}};
  // The middle key holds the word at zero alpha until 0.6 of the length; without it the fade would
  // start at once.
  AnimTrack word{
      "Wordmark", AnimTrack::Property::Alpha, {{0, {0, 0, 0, 0}}, {t * 0.6f, {0, 0, 0, 0}}, {t, {1, 0, 0, 0}}}};
  auto c = std::make_shared<AnimatorController>();
  c->defaultState = "Show";
  c->states = {{"Show", t, false, {drop, squash, fade, word}, {}}};
  return c;
}

}  // namespace

void BuildLogoScene(World& w) {
  scene_kit::MainCamera(w, data::background);

  auto& logo = w.Create("Logo");
  logo.Add<LogoLoad>();
  logo.Add<Animator>().controller = LogoAnimation();
  auto& emblem = w.Create("Emblem", &logo);
  Place(emblem, data::logoEmblem);
  Image(emblem, "emblem", data::slimeColor);
  auto& word = w.Create("Wordmark", &logo);
  Place(word, data::logoWordmark);
  Label(word, data::logoWordmarkText, data::logoWordmark.fontSize, data::textColor);
}

}  // namespace gloop
