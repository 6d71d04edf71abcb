#include "game/course/GeneratePelletPosition.h"

#include "game/course/PelletControl.h"
#include "platform/Random.h"
#include "platform/State.h"
#include "platform/World.h"

namespace gloop {

namespace {

constexpr Vec3 kGemScale{0.5f, 0.5f, 0};
constexpr Vec3 kPelletScale{0.4f, 0.4f, 0};
// The noise is read ten times per second of game time; it maps onto the field's width.
constexpr float kNoiseRate = 10.0f;
constexpr float kLineWidth = 5.6f;
constexpr float kLineHalfWidth = 2.8f;

}  // namespace

void GeneratePelletPosition::Start() { TakeSceneSettings(); }

void GeneratePelletPosition::TakeSceneSettings() {
  if (settingsTaken_) return;
  settingsTaken_ = true;
  if (pelletcontroller) GemPercentChance = static_cast<float>(pelletcontroller->GemPercentChance);
  if (spriterenderer) slimeColor = spriterenderer->color;
}

void GeneratePelletPosition::GeneratePosition() {
  // A slot that was hidden when the scene started has not started yet: it still needs the
  // column's gem chance and the slime's tint before its first content.
  TakeSceneSettings();
  gameObject().SetActive(true);
  float r = world().random().Range(0, 100);
  isGem = r <= GemPercentChance;
  if (pellet) pellet->localScale = isGem ? kGemScale : kPelletScale;
  if (spriterenderer) {
    spriterenderer->picture = isGem ? gemSprite : pelletSprite;
    spriterenderer->color = isGem ? gemColor : slimeColor;
  }
  float t = static_cast<float>(world().time().time) * kNoiseRate;
  float n = PerlinNoise(t, t);
  SetPosition(n * kLineWidth - kLineHalfWidth);
}

void GeneratePelletPosition::SetPosition(float newPos) {
  pos = newPos;
  if (!pellet) return;
  Vec3 p = pellet->position();
  pellet->SetPosition({pos, p.y, 0});
}

void GeneratePelletPosition::makeInvisible() { gameObject().SetActive(false); }

bool GeneratePelletPosition::isActive() const { return gameObject().activeSelf(); }

void GeneratePelletPosition::DumpState(StateWriter& w) const {
  w.Field("isGem", isGem);
  w.Field("pos", pos);
  w.Field("active", isActive());
}

}  // namespace gloop
