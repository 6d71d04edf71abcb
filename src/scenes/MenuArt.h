#pragma once
// The pictures of the game scene's pause menu and tutorial hints, as recipes of shapes.
#include "platform/Art.h"

namespace gloop {

/// Adds the menu and hint pictures to `library`.
void RegisterMenuArt(PictureLibrary& library);

}  // namespace gloop
