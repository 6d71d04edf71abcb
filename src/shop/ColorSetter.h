#pragma once
// Dresses the slime in the colour the player chose in the shop, once, as the game scene loads:
// the tint of the slime, its trail, the pellets and the title logo, and the decorations of the
// colour's tier (an overlay pattern, the camera's bloom, an extra trail, a crystal). What the
// tier does not use is destroyed, so the scene carries only what this colour needs; then the
// component removes itself.
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Render.h"
#include "platform/World.h"

namespace gloop {

class Bloom;
class EffectTrigger;
class ParticleEmitter;
class RelativeCamera;
class TailControl;
class UiImage;

class ColorSetter : public Component {
 public:
  GLOOP_COMPONENT(ColorSetter)

  /// The colour tiers, by colour index: plain below `glowingFirst` and from `pastLast` on.
  static constexpr int glowingFirst = 10, crystalFirst = 15, patternedFirst = 20, pastLast = 25;
  enum class Tier { Plain, Glowing, Crystal, Patterned };
  /// The tier of colour index `c` (any value; outside the tiers it is plain).
  static Tier TierOf(int c);

  EffectTrigger* trigger = nullptr;
  /// The burst a crystal slime dies in; its particles take the crystal's bright colour.
  Template crystalBurst;
  /// The crystal's picture of each crystal colour, from `crystalFirst` on.
  std::vector<Picture> crystalSprites;
  /// The crystal's renderer; its parent object is the whole crystal decoration.
  SpriteRenderer* crystal = nullptr;
  TailControl* tail = nullptr;
  ParticleEmitter* extraTrail = nullptr;
  /// Part of the crystal decoration, so it goes with it.
  ParticleEmitter* crystalSparkles = nullptr;
  RelativeCamera* cam = nullptr;
  Bloom* bloom = nullptr;
  /// The theme colour of each colour index.
  std::vector<Color> slimeColors;
  /// The material every renderer of the slime shares: one tint dresses them all.
  MaterialRef slimeTexture;
  /// The overlay pattern's renderer on the slime.
  SpriteRenderer* slimeSprite = nullptr;
  /// The slime's trail, whose start colour follows the theme.
  ParticleEmitter* slimeParticles = nullptr;
  std::vector<SpriteRenderer*> pelletRenderers;
  /// The overlay picture of each patterned colour, from `patternedFirst` on.
  std::vector<Picture> spriteList;
  /// The title overlay's logo, when the scene has one.
  UiImage* titleLogo = nullptr;
  /// The stored colour index, as read (an index outside the catalogue is shown as colour 0).
  int colorIndex = 0;
  int spriteRendererCount = 0;

  /// The bright colour of the crystal's burst, trail and sparkles: the theme colour × 2.5.
  static constexpr float crystalBrightness = 2.5f;

  void OnEnable() override;
  void DumpState(StateWriter& w) const override;

 private:
  void setBloom(bool value);
  void setParticles(bool value);
  void setCrystal(bool value, int index);
  Color theme_{1, 1, 1, 1};
};

}  // namespace gloop
