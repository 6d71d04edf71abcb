#include "game/slime/SlimeControl.h"

#include <algorithm>
#include <cmath>

#include "game/course/BarControl.h"
#include "game/course/CourseRules.h"
#include "game/rewards/BarCounterIncrementer.h"
#include "game/score/ScoreTracker.h"
#include "game/score/TextMaker.h"
#include "game/slime/BoostTrail.h"
#include "game/slime/SlimeScaling.h"
#include "game/slime/TailControl.h"
#include "platform/Animation.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Physics.h"
#include "platform/Services.h"
#include "platform/State.h"
#include "platform/World.h"
#include "services/AudioController.h"
#include "services/Vibration.h"

namespace gloop {

namespace {

using course::kRowLine;
using course::kRowSpacing;
using course::kRowsPerUnit;
using course::kWallLimit;

// Touches this high up belong to the buttons, not to the slime.
constexpr float kTopBand = 2.0f;
// The camera sits this far in front of the play plane.
constexpr float kTouchDepth = 10.0f;
// Field heights at or above this stop scrolling back up: the slime drops off the course.
constexpr float kFieldTop = 4.0f;

}  // namespace

void SlimeControl::Start() {
  world().services().CollectMemory();
  death = false;
  drag = false;
  launch = false;
  RegisterInstance();
  Vibration::Cancel(world());
  isInteractive = true;
  mainCam = world().mainCamera();
  totalLaunchDistance = 0;
  Reset();
}

void SlimeControl::Update() {
  if (!isInteractive || pause) return;
  float dt = world().time().deltaTime;
  if (drag) {
    DragStep();
    return;
  }
  float h = Clamp(dt, deltaLimit);
  if (launch)
    FlightStep(h);
  else
    HangingStep(h);
}

void SlimeControl::Reset() {
  death = false;
  drag = false;
  launch = false;
  speed = Vec2(zero.x, zero.y);
  horizontalAttachment = 0;
  TurnTailOn();
  gameObject().SetPosition({0, kRowLine, 0});
  if (scoreT) scoreT->TotalScore = 0;
}

void SlimeControl::Kill() {
  TurnTailOff();
  death = true;
  tap = true;
}

void SlimeControl::setInteractive(bool value) { isInteractive = value; }

void SlimeControl::Resume(bool wasInteractive) {
  if (wasInteractive) {
    // The finger that opened the menu is not the finger that pulled the slime: its release
    // must not throw it.
    if (!launch) {
      drag = false;
      stretch.y = 0;
    }
    isInteractive = true;
  } else {
    isInteractive = false;
  }
}

void SlimeControl::addSpeed(float addSpeed) {
  if (launch) speed.y += addSpeed;
}

void SlimeControl::setSpeed(float setSpeed) {
  if (launch) speed.y = setSpeed;
}

Vec3 SlimeControl::GetSpeed() const { return {speed.x, speed.y, 0}; }

bool SlimeControl::InAir() const { return launch || death; }

Vec3 SlimeControl::GetAttachPosition() const {
  // The height of the row nearest the row line, so the slime follows it while the field settles.
  return {horizontalAttachment, kRowLine - bars->DistanceFromIndex(bars->IndexOfClosestBar()), 0};
}

Vec3 SlimeControl::RestrictPosition(Vec3 dragPosition) {
  // The slime may be pulled down and sideways, never up past its row.
  if (dragPosition.y > kRowLine) dragPosition.y = kRowLine;

  Vec3 off = dragPosition - GetAttachPosition();
  float soft = maxStretch - 0.5f;
  float length = off.Length();
  if (length > soft) {
    // Past the soft limit the slime lags ever further behind the finger and never gets more
    // than half a unit beyond the stretch limit.
    off = off.Normalized() * (soft + 1.0f - 1.0f / (length - soft + 1.0f));
  }
  Vec3 p = GetAttachPosition() + off;

  float w = kWallLimit - feel.movingWallMargin * slimeScale->scale;
  if (Abs(p.x) >= w) p.x = p.x < 0 ? -w : w;

  Vec3 attach = GetAttachPosition();
  stretch = Vec2(attach.x - p.x, attach.y - p.y);
  return p;
}

bool SlimeControl::touchDown() {
  Input& input = world().input();
  if (input.touchCount() == 0 || !mainCam) return false;
  Vec2 screen = input.GetTouch(0).position;
  touchPosition = mainCam->ScreenToWorld({screen.x, screen.y, kTouchDepth});
  return touchPosition.y < kTopBand;
}

Vec3 SlimeControl::getTouchPos() const { return camT ? touchPosition - camT->position() : touchPosition; }

void SlimeControl::DragStep() {
  if (touchDown()) {
    Vec3 target = getTouchPos() + Vec3(dragoffset.x, dragoffset.y, 0);
    gameObject().SetPosition(RestrictPosition(target));
    return;
  }
  // The finger is off (or up among the buttons): a real pull throws the slime, a slight one
  // lets it swing back.
  if (stretch.y >= minVerticalLaunch)
    Launch();
  else
    drag = false;
}

void SlimeControl::ListContent(ContentNames& names) const {
  if (launchClip) names.clips.push_back(launchClip->name);
}

void SlimeControl::Launch() {
  slimeScale->squishValue = slimeScale->scale * feel.squashShare * feel.launchSquash;
  if (stretch.Length() > maxStretch) stretch = stretch.Normalized() * maxStretch;
  // The throw grows with the cube of the pull, so a half pull gives an eighth of the speed.
  float share = stretch.Length() / maxStretch;
  speed = stretch * (share * share) * LaunchSpeed;
  drag = false;
  launch = true;
  BarCounterIncrementer::Restart();
  // The player hears the throw they made, as they see it squash.
  if (launchSource && launchClip) launchSource->PlayOneShot(launchClip, 0.5f + 0.5f * share);
}

void SlimeControl::HangingStep(float h) {
  bool touching = touchDown();
  if (!tap && touching) {
    speed = Vec2(zero.x, zero.y);
    Vec3 pos = gameObject().position();
    Vec3 touch = getTouchPos();
    dragoffset = Vec2(pos.x - touch.x, pos.y - touch.y);
    slimeScale->squishValue = slimeScale->scale * feel.squashShare * feel.grabSquash;
    drag = true;
    return;
  }
  if (tap && !touching) {
    // The finger that caught has come off: the next touch may pull again.
    tap = false;
    return;
  }

  // A damped spring toward the hanging point; its figures are per 1/70 s.
  Vec3 pos = gameObject().position();
  Vec3 p = pos + Vec3(speed.x, speed.y, 0) * 70.0f * h;
  Vec3 attach = GetAttachPosition();
  Vec2 pull = Vec2(attach.x - pos.x, attach.y - pos.y) * feel.swingPull;
  speed = speed + pull * 70.0f * h;
  speed = speed * std::pow(feel.swingDamping, 70.0f * h);

  float w = kWallLimit - feel.hangingWallMargin * slimeScale->scale;
  if (Abs(p.x) > w) {
    if (p.x > 0) {
      p.x = w;
      if (pull.x > 0)
        speed.x = 0;
      else if (speed.x > 0)
        speed.x = -feel.swingWallBounce * speed.x;
    } else {
      p.x = -w;
      if (pull.x < 0)
        speed.x = 0;
      else if (speed.x < 0)
        speed.x = -feel.swingWallBounce * speed.x;
    }
  }
  gameObject().SetPosition(p);
}

void SlimeControl::FlightStep(float h) {
  // A tap catches only once the slime has risen past its row and the tail has let go.
  if (!death && touchDown() && !(tail && tail->isOn)) {
    Attach();
    return;
  }

  if (speed.y > 0) h *= flyScale;

  float s0 = slimeScale->scale;
  slimeScale->scale = s0 + h * (lossRate * -0.33333334f);

  Vec3 pos = gameObject().position();
  Vec3 p{pos.x + speed.x * h, pos.y + speed.y * h, 0};
  speed.y = speed.y + h * gravity * kGravityScale;

  // Only a slime still heading outward bounces; one already on its way back is left alone.
  float w = kWallLimit - feel.movingWallMargin * s0;
  if (Abs(p.x) > w && matchSigns(p.x, speed.x)) {
    AudioController::PlaySound(SoundCue::wallBounce);
    p.x = p.x > 0 ? w : -w;
    slimeScale->squishValue =
        std::min(Abs(speed.x) * feel.impactSquash * feel.impactShare, feel.launchSquash) * slimeScale->scale * feel.squashShare;
    speed.x = -speed.x * wallDampFactor;
  }

  if (death) {
    // Far below the screen the dead slime is put away and stops.
    if (p.y < -10.0f) {
      p = {0, -20.0f, 0};
      isInteractive = false;
    }
  } else {
    p = TransferMotion(p);
    if (s0 < 0.5f) StartSequence(PauseForHalf());
  }
  gameObject().SetPosition(p);
}

Vec3 SlimeControl::TransferMotion(Vec3 position) {
  Vec3 t{0, 0, 0};
  if (position.y > kRowLine) {
    // Climbing: the slime stays on the row line and the course comes down to meet it.
    t.y = position.y - kRowLine;
    position.y = kRowLine;
    barsT->Translate(-t);
    TurnTailOff();
  } else if (speed.y < 0 && barsT->position().y < kFieldTop) {
    // Falling: the course goes back up under the slime until it has given back its climb.
    t.y = position.y - kRowLine;
    position.y = kRowLine;
    barsT->Translate(-t);
  }
  totalLaunchDistance = totalLaunchDistance + t.y;
  return position;
}

float SlimeControl::RowOffset(float y) const {
  float r = barsT->position().y + y - kRowLine;
  int32_t n = Round(r * kRowsPerUnit);
  return r - kRowSpacing * static_cast<float>(n);
}

void SlimeControl::Attach() {
  tap = true;
  TurnTailOff();

  Vec3 pos = gameObject().position();
  float s = slimeScale->scale;
  float offset = RowOffset(pos.y);
  float tolerance = 0.5f * s + feel.catchReach;
  float gx = bars->InGap({pos.x, pos.y}, s);

  if (Abs(offset) <= tolerance && pos.y > kRowLine - s && gx != BarControl::kInGapMarker && !death) {
    slimeScale->Pulse(1.2f);
    AudioController::PlaySound(SoundCue::attach);
    bars->UpdateAttachedBarIndex(bars->IndexOfClosestBar());
    bars->resetRings();
    TurnTailOn();
    // The flight's speed becomes a small swing on the hanging spring, which counts per 1/70 s.
    speed = speed / (LaunchSpeed * 3.25f) * (slimeScale->scale * 0.5f);
    horizontalAttachment = gx;
    bars->Centre();
    drag = false;
    launch = false;
    totalLaunchDistance = 0;
    bars->ScoreUpdate();
    BoostTrail::Disable();
    BarCounterIncrementer::Reward();
  } else {
    Vibration::Vibrate(world(), 30);
    StartSequence(PauseForHalf());
  }
  BarCounterIncrementer::Restart();
}

bool SlimeControl::canAttach() const {
  Vec3 pos = gameObject().position();
  float s = slimeScale->scale;
  float offset = RowOffset(pos.y);
  float gx = bars->InGap({pos.x, pos.y}, s);
  return Abs(offset) <= 0.1f * s && !death && pos.y > kRowLine - s && gx != BarControl::kInGapMarker;
}

Sequence SlimeControl::PauseForHalf() {
  AudioController::PlaySound(SoundCue::deathShake);
  if (camerAnim) camerAnim->SetTrigger("Shake");
  if (tail) tail->StopTrail();
  slimeScale->squishValue = slimeScale->scale * feel.squashShare * feel.grabSquash;
  pause = true;
  // From the freeze on the slime eats nothing and passes no ring, for the rest of the run.
  if (coll) coll->SetEnabled(false);

  co_await WaitSeconds{0.4f};

  TextMaker::CreateDeathText(gameObject().position());
  if (tail) tail->ResumeTrail();
  pause = false;
  Kill();
}

int32_t SlimeControl::getBarsPassed() const { return Round(totalLaunchDistance * kRowsPerUnit); }

int32_t SlimeControl::Round(float value) { return RoundToInt32(value); }

float SlimeControl::Abs(float value) { return gloop::Abs(value); }

float SlimeControl::Clamp(float value, float max) { return AtMost(value, max); }

bool SlimeControl::matchSigns(float val1, float val2) { return (val1 > 0) == (val2 > 0); }

void SlimeControl::AddSpeed(float addSpeed) {
  if (instance) instance->addSpeed(addSpeed);
}

void SlimeControl::SetSpeed(float setSpeed) {
  if (instance) instance->setSpeed(setSpeed);
}

bool SlimeControl::isLaunch() { return instance && (instance->launch || instance->death); }

void SlimeControl::TurnTailOn() {
  if (tail && !tail->isOn) {
    tail->StopTrail();
    tail->isOn = true;
  }
}

void SlimeControl::TurnTailOff() {
  if (tail && tail->isOn) {
    tail->ResumeTrail();
    tail->isOn = false;
  }
}

void SlimeControl::DumpState(StateWriter& w) const {
  w.Field("pause", pause);
  w.Field("tap", tap);
  w.Field("drag", drag);
  w.Field("launch", launch);
  w.Field("death", death);
  w.Field("isInteractive", isInteractive);
  w.Field("speed", speed);
  w.Field("stretch", stretch);
  w.Field("dragoffset", dragoffset);
  w.Field("horizontalAttachment", horizontalAttachment);
  w.Field("totalLaunchDistance", totalLaunchDistance);
  w.Field("touchPosition", touchPosition);
  w.Field("position", gameObject().position());
}

}  // namespace gloop
