#pragma once
// Pictures drawn by the program itself: a picture recipe's anti-aliased signed-distance shapes
// rasterised into pixel images at the size they are shown. What each picture shows is the
// game's: this knows only the shapes and their shading.
#include <cstdint>
#include <vector>

#include "platform/Art.h"

namespace gloop {

/// Straight-alpha RGBA pixels, top row first.
struct PixelImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  /// The pixel at x, y counted from the top-left corner, as 0xRRGGBBAA.
  uint32_t At(int x, int y) const;
};

class ShapeRasterizer {
 public:
  enum class Layer { Tinted, Overlay };
  /// One layer of `recipe` at width x height pixels (at least 1 x 1), the whole reach of the
  /// picture: its sprite's rectangle is the middle 1 / `recipe.reach` of it.
  static PixelImage Rasterize(const PictureRecipe& recipe, int width, int height, Layer layer);
};

}  // namespace gloop
