#pragma once
#include "platform/Art.h"

namespace gloop {

/// Adds the shop's pictures: its tiles, marker, window and controls, and the swatch of every tier.
void RegisterShopArt(PictureLibrary& library);

}  // namespace gloop
