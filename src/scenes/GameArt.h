#pragma once
// The game's pictures as recipes of shapes, by the names its scenes give them.
#include "platform/Art.h"

namespace gloop {

/// Adds every picture of the game to `library`.
void RegisterGameArt(PictureLibrary& library);

}  // namespace gloop
