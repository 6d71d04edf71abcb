#pragma once
// Pictures as PNG bytes, with no library: what a build step writes when it makes the app's
// icons from the game's own recipes.
#include <string>

#include "platform/ShapeRasterizer.h"

namespace gloop {

/// The PNG file of `img` (8-bit straight-alpha RGBA, not interlaced). Rows are filtered by
/// their left neighbour and compressed with repeats only, which keeps flat pictures small.
std::string EncodePng(const PixelImage& img);

}  // namespace gloop
