#pragma once
// The pictures of the game scene's menus: panels and their controls.
#include "platform/Art.h"

namespace gloop {

/// Adds the menus' pictures to `library`.
void RegisterMenuArt(PictureLibrary& library);

}  // namespace gloop
