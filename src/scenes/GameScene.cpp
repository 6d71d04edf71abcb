#include "scenes/GameScene.h"

#include <string>

#include "game/course/BarControl.h"
#include "game/course/CourseRules.h"
#include "game/course/DistanceCalculator.h"
#include "game/course/GenerateBarPositions.h"
#include "game/course/GeneratePelletPosition.h"
#include "game/course/PelletCollision.h"
#include "game/course/PelletControl.h"
#include "game/course/RingTrigger.h"
#include "game/rewards/DeathMenu.h"
#include "game/rewards/EffectTrigger.h"
#include "game/score/BackgroundControl.h"
#include "game/score/ScoreTracker.h"
#include "game/slime/BoostTrail.h"
#include "game/slime/DeathReset.h"
#include "game/slime/RelativeCamera.h"
#include "game/slime/SlimeControl.h"
#include "game/slime/SlimeScaling.h"
#include "game/slime/TailControl.h"
#include "game/slime/TrailPosControl.h"
#include "platform/Animation.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Particles.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/World.h"
#include "scenes/GameSceneColors.h"
#include "scenes/GameSceneData.h"
#include "scenes/GameSceneEffects.h"
#include "scenes/GameSceneHud.h"
#include "scenes/GameSceneMenus.h"
#include "frontend/Tutorial.h"
#include "scenes/GameScenePause.h"
#include "scenes/GameSceneShop.h"
#include "scenes/GameSceneTexts.h"
#include "scenes/GameSceneTitle.h"
#include "scenes/GameSceneTutorial.h"
#include "services/AudioController.h"
#include "shop/ColorSetter.h"

namespace gloop {
namespace {

namespace data = game_scene;

SpriteRenderer& AddSprite(GameObject& o, const char* picture, Color color, int order, Vec2 size = {1, 1}) {
  auto& r = o.Add<SpriteRenderer>();
  r.picture = {picture};
  r.color = color;
  r.sortingOrder = order;
  r.size = size;
  return r;
}

ParticleEmitter& AddTrail(GameObject& o, Color color, const data::TrailLook& look) {
  auto& p = o.Add<ParticleEmitter>();
  p.picture = {"dot"};
  p.startColor = color;
  p.rate = look.rate;
  p.lifetime = look.lifetime;
  p.startSpeed = 0.15f;
  p.startSize = look.size;
  p.endSizeFactor = 0.1f;
  p.shapeRadius = 0.12f;
  p.worldSpace = true;
  p.sortingOrder = data::order::trail;
  return p;
}

// The camera's animations: an idle state, the miss's "Shake" and the ring's kick, each a short
// clip of the camera's local position around the rig that follows the slime.
AnimatorControllerRef CameraAnimations() {
  auto c = std::make_shared<AnimatorController>();
  c->defaultState = "Idle";
  AnimState idle{"Idle", 1, true, {}, {}};
  const float a = data::shakeAmplitude, t = data::shakeLength;
  AnimTrack shakeTrack{"", AnimTrack::Property::Position, {}};
  const float shake[][2] = {{0, 0}, {1, -0.6f}, {-0.9f, 0.5f}, {0.7f, 0.7f}, {-0.5f, -0.4f}, {0.3f, 0.2f}, {0, 0}};
  for (int i = 0; i < 7; ++i)
    shakeTrack.keys.push_back({t * static_cast<float>(i) / 6, {shake[i][0] * a, shake[i][1] * a, 0, 0}});
  AnimState shakeState{"Shake", t, false, {shakeTrack}, {}};
  const float d = data::ringKickDepth, r = data::ringKickLength;
  AnimTrack kick{"",
                 AnimTrack::Property::Position,
                 {{0, {0, 0, 0, 0}}, {r * 0.2f, {0, -d, 0, 0}}, {r * 0.6f, {0, d * 0.2f, 0, 0}}, {r, {0, 0, 0, 0}}}};
  AnimState ringState{data::ringCameraTrigger, r, false, {kick}, {}};
  c->states = {idle, shakeState, ringState};
  using Cond = AnimCondition;
  c->transitions = {
      {"*", "Shake", {{"Shake", Cond::Mode::Trigger, 0}}, false, 1},
      {"*", data::ringCameraTrigger, {{data::ringCameraTrigger, Cond::Mode::Trigger, 0}}, false, 1},
      {"Shake", "Idle", {}, true, 1},
      {data::ringCameraTrigger, "Idle", {}, true, 1},
  };
  return c;
}

// What the slime's builder hands the builders after it; each lives as long as the scene.
struct SlimeParts {
  GameObject& object;
  SlimeControl& control;
  SlimeScaling& scaling;
  GameObject& body;
  ParticleEmitter& trail;
  /// The one material of the body, the tail and the death splash, which the colour theme tints.
  MaterialRef texture;
};

// The slime: controller and size springs first, so they step before everything else; its body,
// its throw's sound and its two trails under it.
SlimeParts BuildSlime(World& w) {
  auto& slimeObj = w.Create("Slime");
  slimeObj.localPosition = {0, course::kRowLine, 0};
  auto& slime = slimeObj.Add<SlimeControl>();
  auto& scaling = slimeObj.Add<SlimeScaling>();
  slime.maxStretch = data::maxStretch;
  slime.LaunchSpeed = data::LaunchSpeed;
  slime.flyScale = data::flyScale;
  slime.lossRate = data::lossRate;
  slime.gravity = data::gravity;
  slime.minVerticalLaunch = data::minVerticalLaunch;
  slime.wallDampFactor = data::wallDampFactor;
  slime.feel = data::slimeFeel;
  slime.slimeScale = &scaling;

  // The body and the tail share one material, so the slime's colour theme dresses them at once.
  auto slimeTexture = MakeMaterial("slimeTexture", data::slimeColor);
  slime.launchClip = MakeClip("throwSound");
  slime.launchSource = &w.Create("ThrowSound", &slimeObj).Add<AudioPlayer>();
  auto& body = w.Create("Body", &slimeObj);
  body.localScale = {data::startSize, data::startSize, 1};
  AddSprite(body, "slime", {1, 1, 1, 1}, data::order::slime).material = slimeTexture;
  auto& coll = body.Add<CircleCollider2D>();
  coll.radius = data::slimeRadius;
  scaling.slime = &body;
  slime.coll = &coll;

  auto& trailObj = w.Create("Trail", &slimeObj);
  auto& trail = AddTrail(trailObj, data::trailColor, data::trail);
  trailObj.Add<TrailPosControl>().slime = &slime;

  auto& boostObj = w.Create("BoostTrail", &slimeObj);
  auto& boost = boostObj.Add<BoostTrail>();
  boost.particles = &AddTrail(boostObj, data::boostTrailColor, data::boostTrail);
  return {slimeObj, slime, scaling, body, trail, slimeTexture};
}

// The tail: laid out in the late steps, before the camera places itself.
TailControl& BuildTail(World& w, const SlimeParts& s) {
  auto& tailObj = w.Create("Tail");
  auto& tail = tailObj.Add<TailControl>();
  auto& ball = w.Create("TailBall", &tailObj);
  AddSprite(ball, "tailBall", {1, 1, 1, 1}, data::order::tailBall).material = s.texture;
  auto& band = w.Create("TailBand", &tailObj);
  AddSprite(band, "tailBand", {1, 1, 1, 1}, data::order::tailBand).material = s.texture;
  tail.ball = &ball;
  tail.connector = &band;
  tail.slime = &s.control;
  tail.particles = &s.trail;
  s.control.tail = &tail;
  return tail;
}

// The fall test, which ends a run when the slime drops off the screen.
DeathReset& BuildFallTest(World& w, const SlimeParts& s) {
  auto& death = w.Create("DeathReset").Add<DeathReset>();
  death.slime = &s.control;
  death.body = &s.body;
  return death;
}

// What the camera rig hands the course and the title.
struct CameraParts {
  Camera& camera;
  /// Its "Shake" and ring kick.
  Animator& animator;
};

// The camera: a rig that follows the slime, and under it the camera whose animations shake it
// around the rig. Touches are read relative to the fixed origin, so a drag moves the slime with
// the finger on the screen while the camera drifts after it.
CameraParts BuildCameraRig(World& w, const SlimeParts& s, DeathReset& death) {
  auto& touchOrigin = w.Create("TouchOrigin");
  s.control.camT = &touchOrigin;

  auto& rig = w.Create("CameraRig");
  rig.localPosition = {data::cameraRest.x, data::cameraRest.y, data::cameraDepth};
  auto& follow = rig.Add<RelativeCamera>();
  follow.slime = &s.object;
  auto& camObj = w.Create("Main Camera", &rig);
  auto& cam = camObj.Add<Camera>();
  cam.orthographicSize = data::orthographicSize;
  cam.clearColor = data::background;
  auto& camAnim = camObj.Add<Animator>();
  camAnim.controller = CameraAnimations();
  // Gems and rings glow through it while it lasts; the slime's colour theme keeps it only for the
  // colours that glow and hands it to the follow camera then.
  camObj.Add<Bloom>();
  s.control.camerAnim = &camAnim;
  death.Camera = &follow;
  return {cam, camAnim};
}

// The play field's side borders.
void BuildSideBorders(World& w) {
  for (float side : {-1.0f, 1.0f}) {
    auto& border = w.Create(side < 0 ? "LeftBorder" : "RightBorder");
    border.localPosition = {side * data::borderX, 0, 0};
    AddSprite(border, "border", data::borderColor, data::order::border, {data::borderWidth, 60});
  }
}

// The sparkles a catch throws from the caught bar; they ride with the course.
void BuildSparkles(World& w, GameObject& field, BarControl& bars) {
  auto& sparkles = w.Create("Sparkles", &field);
  auto& calc = sparkles.Add<DistanceCalculator>();
  auto& sparkleEmitter = sparkles.Add<ParticleEmitter>();
  sparkleEmitter.startColor = data::sparkleColor;
  sparkleEmitter.rate = 0;
  sparkleEmitter.burst = data::sparkleBurst;
  sparkleEmitter.startSpeed = data::sparkleSpeed;
  sparkleEmitter.worldSpace = false;
  calc.particles = &sparkleEmitter;
  bars.calc = &calc;
}

// The pellet column: a slot halfway above each row, those of the start's pellets filled and the
// others waiting, off, for their row to come round again.
void BuildPelletColumn(World& w, GameObject& field, BarControl& bars, SlimeScaling& scaling) {
  auto& column = w.Create("Pellets", &field);
  auto& pellets = column.Add<PelletControl>();
  pellets.GemPercentChance = data::GemPercentChance;
  pellets.bigSlimeScale = data::bigSlimeScale;
  pellets.slimeScale = &scaling;
  for (int i = 0; i < data::rowCount; ++i) {
    auto& gen = BuildPelletSlot(w, column, pellets, i, data::slimeColor);
    GameObject& slot = gen.gameObject();
    bool filled = false;
    for (const auto& start : data::startPellets)
      if (start.slot == i) {
        slot.localPosition.x = start.x;
        gen.pos = start.x;
        filled = true;
      }
    if (!filled) slot.SetActive(false);
  }
  bars.pellet = &pellets;
}

// The bar field: rows top first, the slime's bar pair, the emitter that rides with the course,
// the pellet column and the row labels.
BarControl& BuildBarField(World& w, const SlimeParts& s, TailControl& tail, Animator& camAnim) {
  auto& field = w.Create("Bars");
  auto& bars = field.Add<BarControl>();
  s.control.barsT = &field;
  s.control.bars = &bars;
  auto barMaterial = MakeMaterial("bars", data::barColor);
  for (int i = 0; i < data::rowCount; ++i) {
    auto& row = BuildRow(w, field, "Row" + std::to_string(i), RowHeight(i), {barMaterial});
    row.scoreNumber = data::startRowNumber - i;
    row.ring->Get<RingTrigger>()->camAnim = &camAnim;
    bars.bars.push_back(&row);
  }
  // The bar pair the slime hangs from lies over the caught row, tinted by the slime, so a
  // sideways pull visibly squeezes it.
  auto& slimeBars = BuildRow(w, field, "SlimeBars", RowHeight(data::startRowNumber),
                             {barMaterial, data::slimeBarsTint, data::order::slimeBars});
  slimeBars.ring->Get<RingTrigger>()->camAnim = &camAnim;
  bars.slimeBars = &slimeBars;
  tail.slimeBars = &slimeBars.gameObject();

  BuildSparkles(w, field, bars);
  BuildPelletColumn(w, field, bars, s.scaling);
  BuildRowLabels(w, field, bars);
  return bars;
}

// The sound service and its players. Its nine clips are named after their fields; the sound
// recipes of GameSounds.cpp go by those names.
void BuildSoundService(World& w, SlimeScaling& scaling) {
  auto& audioObj = w.Create("Audio");
  auto& audio = audioObj.Add<AudioController>();
  audio.slimeScale = &scaling;
  struct Player {
    const char* name;
    AudioPlayer** field;
  };
  const Player players[] = {
      {"pelletEatSource", &audio.pelletEatSource},   {"wallBounceSource", &audio.wallBounceSource},
      {"deathShakeSource", &audio.deathShakeSource}, {"fallDeathSource", &audio.fallDeathSource},
      {"mileStoneSource", &audio.mileStoneSource},   {"gemCollectSource", &audio.gemCollectSource}};
  for (const auto& p : players) *p.field = &w.Create(p.name, &audioObj).Add<AudioPlayer>();
}

}  // namespace

GenerateBarPositions& BuildRow(World& w, GameObject& field, const std::string& name, float y, const RowLook& look) {
  auto& row = w.Create(name, &field);
  row.localPosition = {0, y, 0};
  auto& gen = row.Add<GenerateBarPositions>();
  for (int i = 0; i < 2; ++i) {
    auto& bar = w.Create(i == 0 ? "Bar1" : "Bar2", &row);
    bar.localScale = {data::length, 1, 1};
    AddSprite(bar, "bar", look.tint, look.order, {1, data::barThickness}).material = look.barMaterial;
    (i == 0 ? gen.bar1 : gen.bar2) = &bar;
  }
  auto& ring = w.Create("Ring", &row);
  AddSprite(ring, "ring", data::ringColor, data::order::ring, {2 * data::ringRadius, 2 * data::ringRadius});
  auto& volume = ring.Add<CircleCollider2D>();
  volume.isTrigger = true;
  volume.radius = data::ringRadius;
  auto& trigger = ring.Add<RingTrigger>();
  trigger.bar = &gen;
  trigger.camTrigger = data::ringCameraTrigger;
  ring.SetActive(false);
  gen.ring = &ring;
  return gen;
}

GeneratePelletPosition& BuildPelletSlot(World& w, GameObject& column, PelletControl& pellets, int index,
                                        Color slimeTint) {
  auto& slot = w.Create("Pellet" + std::to_string(index), &column);
  slot.localPosition = {0, PelletSlotHeight(index), 0};
  slot.localScale = {data::pelletScale, data::pelletScale, 0};
  auto& sprite = AddSprite(slot, "pellet", slimeTint, data::order::pellet);
  auto& gen = slot.Add<GeneratePelletPosition>();
  gen.pellet = &slot;
  gen.spriterenderer = &sprite;
  gen.pelletcontroller = &pellets;
  gen.gemColor = data::gemColor;
  auto& volume = slot.Add<CircleCollider2D>();
  volume.isTrigger = true;
  volume.radius = data::pelletRadius;
  auto& eat = slot.Add<PelletCollision>();
  eat.slimeScale = pellets.slimeScale;
  eat.pellet = &gen;
  pellets.pellets.push_back(&gen);
  pellets.spriteRenderers.push_back(&sprite);
  return gen;
}

void BuildGameScene(World& w) {
  SlimeParts slime = BuildSlime(w);
  TailControl& tail = BuildTail(w, slime);
  DeathReset& death = BuildFallTest(w, slime);
  CameraParts camera = BuildCameraRig(w, slime, death);
  BuildSideBorders(w);
  BarControl& bars = BuildBarField(w, slime, tail, camera.animator);

  // ---- score, texts, effects, combo, wallet, background and the end of a run.
  ScoreTracker& score = BuildScoreTracker(w, slime.control, bars);
  GameObject& best = BuildHighScore(w);
  BuildTextMaker(w);
  EffectTrigger& effects = BuildEffectTrigger(w, slime.texture);
  BuildComboDisplay(w, slime.control);
  Wallet wallet = BuildWallet(w);
  score.background = &w.Create("Background").Add<BackgroundControl>();
  DeathMenu& deathMenu = BuildGameSceneMenus(w);
  BuildGameEffects(w, effects, {slime.object, slime.scaling, wallet.gemIcon, wallet.counter, deathMenu});
  PauseMenu& pause = BuildGameScenePause(w, slime.control);
  BuildGameSceneTutorial(w, slime.control).pauseMenu = &pause;
  BuildSoundService(w, slime.scaling);

  ColorSetter& colors = BuildGameSceneColors(w);
  BuildGameSceneShop(w);
  colors.titleLogo = &BuildGameSceneTitle(w, camera.camera, camera.animator, best);
}

}  // namespace gloop
