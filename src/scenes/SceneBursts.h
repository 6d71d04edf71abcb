#pragma once
// The bursts both scenes make alike: a flash that swells and fades once where something burst
// (the slime where it fell, a colour as it is unlocked), and the drops a dying slime throws.
#include <vector>

#include "platform/Animation.h"
#include "platform/Render.h"

namespace gloop {

class GameObject;
class World;

namespace scene_bursts {

/// One key of a burst's swell or fade: at a share `at` (0..1) of its length, a scale or an alpha.
struct BurstKey {
  float at;
  float value;
};

/// How a burst swells and fades, once: its one state, its length in seconds, the keys of its
/// scale (`scale`: a world object's or an interface element's) and of its alpha.
struct SwellAndFade {
  const char* state;
  float length;
  AnimTrack::Property scale;
  std::vector<BurstKey> swell;
  std::vector<BurstKey> fade;
};

/// The controller that plays `look` once from the start, with `events` on its state.
AnimatorControllerRef BurstAnimation(const SwellAndFade& look, std::vector<AnimEvent> events = {});

/// A dying slime's burst: a flash of `flash` in the slime's material, `flashSize` wide, and
/// `drops` of `drop` thrown at once as it wakes.
struct SlimeBurstLook {
  const char* name;
  const char* flash;
  float flashSize;
  SwellAndFade swell;
  const char* drop;
  int drops;
  float dropSpeed, dropSpread, dropGravity, dropLife, dropSize, dropEndSize;
  /// The drops take the slime's colour as it bursts; otherwise the colour theme gives them theirs.
  bool dropsWearSlime;
};

/// Creates the burst `look` names, drawn just over the slime, wearing `slimeTexture`. The object
/// lives until it is destroyed; its effect destroys it once it has played.
GameObject& BuildSlimeBurst(World& w, const SlimeBurstLook& look, const MaterialRef& slimeTexture);

}  // namespace scene_bursts
}  // namespace gloop
