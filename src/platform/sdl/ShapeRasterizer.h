#pragma once
// The game's pictures, drawn by the program itself: anti-aliased signed-distance shapes
// rasterised into pixel images at the size they are shown. Each picture has a layer that the
// sprite's colour tints and, for some, an overlay drawn on top untinted (the slime's face and
// gloss, a gem's sparkle).
#include <cstdint>
#include <string>
#include <vector>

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
  /// Pictures whose rounded ends must not stretch: they are rasterised at each drawn size.
  static bool KeepsShape(const std::string& name);
  /// Whether the picture has an untinted overlay layer.
  static bool HasOverlay(const std::string& name);
  /// The named picture (any name: unknown ones are a plain rounded square) at width x height.
  static PixelImage Rasterize(const std::string& name, int width, int height, Layer layer);
};

}  // namespace gloop
