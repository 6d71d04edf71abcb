#pragma once
// Screenshots as PNG files, written by SDL_image (loaded on the first one).
#include <cstdint>
#include <string>

namespace gloop {

class PngWriter {
 public:
  /// Writes `width` x `height` straight-alpha RGBA pixels, rows `pitch` bytes apart, top row
  /// first, to `path`; false when the file cannot be written or SDL_image cannot be loaded.
  static bool Write(const std::string& path, int width, int height, const uint8_t* rgba, int pitch);
};

}  // namespace gloop
