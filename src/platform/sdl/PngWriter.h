#pragma once
// A small PNG encoder for screenshots: 8-bit RGBA, unfiltered rows, stored (uncompressed)
// deflate blocks, so it needs no compression library.
#include <cstdint>
#include <string>
#include <vector>

namespace gloop {

class PngWriter {
 public:
  /// Encodes `width` x `height` RGBA pixels, rows `pitch` bytes apart, top row first.
  static std::vector<uint8_t> Encode(int width, int height, const uint8_t* rgba, int pitch);
  /// Encodes and writes to `path`; false when the file cannot be written.
  static bool Write(const std::string& path, int width, int height, const uint8_t* rgba, int pitch);
  /// The CRC-32 that PNG chunks carry.
  static uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
};

}  // namespace gloop
