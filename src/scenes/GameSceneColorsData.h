#pragma once
// The slime's colour theme in the game scene: the pictures of the crystal and pattern colours,
// the extra trail, the sparkles and the crystal burst. The colours themselves come from the
// catalogue the shop sells (SlimeCatalogue.h).
#include "platform/Math.h"
#include "scenes/SlimeCatalogue.h"

namespace gloop::game_scene_colors {

namespace cat = slime_catalogue;

/// The crystal picture of each crystal colour, in catalogue order (Quartz to Amethyst).
constexpr const char* crystalPictures[cat::patternedFirst - cat::crystalFirst] = {
    "crystalQuartz", "crystalRuby", "crystalEmerald", "crystalSapphire", "crystalAmethyst"};
/// The overlay pattern of each patterned colour, in catalogue order (Spotted to Swirl).
constexpr const char* patternPictures[cat::count - cat::patternedFirst] = {
    "patternSpotted", "patternStriped", "patternStarry", "patternChecked", "patternSwirl"};
/// The slime's own trail, drawn fainter than the slime: its start colour is the theme itself.
constexpr const char* trailPicture = "trailDot";
constexpr float trailAlpha = 0.55f;

// The crystal: a cluster on the slime's crown, in the body's units (the body is 1 across).
constexpr Vec2 crystalPlace{0.04f, 0.56f};
constexpr float crystalSize = 0.95f;
// Its sparkles: a few four-pointed glints around it, moving with the slime.
constexpr float sparkleRate = 5, sparkleLife = 0.7f, sparkleSpeed = 0.25f, sparkleSize = 0.22f, sparkleRadius = 0.45f;
// The crystal's extra trail: glittering shards left behind in flight.
constexpr float extraTrailRate = 18, extraTrailLife = 0.45f, extraTrailSize = 0.16f;
// The crystal burst: the slime shatters into shards thrown along its fall.
constexpr int burstShards = 26;
constexpr float burstShardSpeed = 10, burstShardSpread = 150, burstShardGravity = -16, burstShardLife = 1.2f,
                burstShardSize = 0.3f, burstFlashSize = 2.0f, burstFlashFade = 0.45f;

}  // namespace gloop::game_scene_colors
