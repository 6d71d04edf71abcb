#pragma once
// The pictures and sounds of the scenes around play: the logo's emblem, the prompt's panel and
// controls, the title's veil, and the prompt's press sounds.
#include "platform/Art.h"
#include "platform/SoundRecipe.h"

namespace gloop {

/// Adds the front end's picture recipes to `library`.
void RegisterFrontEndArt(PictureLibrary& library);
/// Adds the front end's sound recipes to `library`.
void RegisterFrontEndSounds(SoundLibrary& library);

}  // namespace gloop
