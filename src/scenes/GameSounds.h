#pragma once
// The game's sounds as synthesis recipes, by the names of the clip fields that play them.
#include "platform/SoundRecipe.h"

namespace gloop {

/// Adds every clip of the game to `library`.
void RegisterGameSounds(SoundLibrary& library);

}  // namespace gloop
