#pragma once
// The pictures of the slime's colour theme: the crystals, the overlay patterns and the faint
// trail dot. They follow the slime's own pictures, so register them after the game's art.
#include "platform/Art.h"

namespace gloop {

/// Adds the theme's pictures to `library`; reads its "slime" and "dot" recipes, when present.
void RegisterSlimeArt(PictureLibrary& library);

}  // namespace gloop
