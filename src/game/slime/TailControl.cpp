#include "game/slime/TailControl.h"

#include <cmath>

#include "game/slime/SlimeControl.h"
#include "platform/GameObject.h"
#include "platform/Particles.h"
#include "platform/State.h"

namespace gloop {

void TailControl::Start() {
  // The slime starts on its row: no trail until it flies.
  if (particles) particles->Stop();
}

void TailControl::LateUpdate() {
  if (!slime) return;
  const Vec3 slimePos = slime->gameObject().position();
  // In flight the tail collapses onto the slime itself. A low flight that has not yet risen
  // above the row line keeps it on: it stays tied to the bar pair the slime left, not to
  // whichever row comes nearest as the course scrolls back under a falling slime.
  Vec3 anchor = slimePos;
  if (isOn)
    anchor = slime->launch && slimeBars ? Vec3{slime->horizontalAttachment, slimeBars->position().y, 0}
                                        : slime->GetAttachPosition();
  if (ball) ball->SetPosition(anchor);

  const Vec3 d = slimePos - anchor;
  Vec3 n = d / slime->maxStretch;
  if (n.Length() > 1) n = d.Normalized();
  const float m = n.Length();

  // A sideways pull squeezes the bar pair; a straight pull leaves it whole.
  if (isOn && slimeBars) {
    const float nx2 = n.x * n.x;
    slimeBars->localScale = {1, 1 - nx2 * nx2, 1};
  }

  if (connector) {
    connector->SetPosition(anchor + d / 2);
    // Too short a band has no direction worth following: it keeps its last turn.
    if (m > 0.1f) connector->localEulerAngles = {0, 0, std::atan(d.y / d.x) * 57.29578f};
    connector->localScale = {d.Length(), 0.415f - 0.2f * m, connector->localScale.z};
  }
  if (ball) {
    const float b = 0.5f - 0.1f * m;
    ball->localScale = {b, b, 0};
  }
}

void TailControl::DumpState(StateWriter& w) const { w.Field("isOn", isOn); }

void TailControl::TurnOn() {
  if (!isOn) {
    StopTrail();
    isOn = true;
  }
}

void TailControl::TurnOff() {
  if (isOn) {
    ResumeTrail();
    isOn = false;
  }
}

void TailControl::StopTrail() {
  if (particles) particles->Stop();
  if (hasAdditionalParticles && additionParticles) additionParticles->Stop();
}

void TailControl::ResumeTrail() {
  if (particles) particles->Play();
  if (hasAdditionalParticles && additionParticles) additionParticles->Play();
}

void TailControl::addParticles(ParticleEmitter* part) {
  additionParticles = part;
  hasAdditionalParticles = true;
}

}  // namespace gloop
