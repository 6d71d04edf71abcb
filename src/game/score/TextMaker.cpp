#include "game/score/TextMaker.h"

#include "game/score/MilestoneText.h"
#include "platform/Animation.h"
#include "platform/GameObject.h"

namespace gloop {

void TextMaker::createDeathText(Vec3 position) {
  float x = position.x;
  // Near a wall the line is pulled in, so it stays on screen, and drifts in from that side.
  const char* variant;
  bool value;
  if (x >= 0.5f) {
    x = x - 1.5f;
    variant = "Right";
    value = false;
  } else if (x <= -1.0f) {
    x = x + 1.0f;
    variant = "Right";
    value = true;
  } else {
    variant = "Centre";
    value = true;
  }
  position.y = position.y + 1.0f;
  GameObject& text = world().Spawn(deathTextTemplate, {x, position.y, position.z}, {}, &gameObject());
  if (auto* anim = text.Get<Animator>()) anim->SetBool(variant, value);
}

void TextMaker::createMilestoneText(const std::string& text) {
  GameObject& copy = world().SpawnInPlace(milestoneTextTemplate, &gameObject());
  if (auto* words = copy.Get<MilestoneText>()) words->setText(text);
  if (auto* anim = copy.Get<Animator>()) anim->SetInteger("State", world().effectsRandom().RangeInclusive(1, 2));
}

}  // namespace gloop
