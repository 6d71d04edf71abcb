// Screenshots decode as PNG: read back here by a minimal reader of stored deflate blocks.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/PngWriter.h"

namespace gloop {
namespace {

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
}

// Checks every chunk's CRC and returns IHDR's width and height and the inflated image data.
std::vector<uint8_t> Decode(const std::vector<uint8_t>& png, uint32_t& w, uint32_t& h) {
  const uint8_t sig[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  EXPECT_TRUE(std::equal(sig, sig + 8, png.begin()));
  std::vector<uint8_t> z;
  std::string last;
  for (size_t at = 8; at + 12 <= png.size();) {
    uint32_t len = U32(png, at);
    std::string type(png.begin() + static_cast<long>(at + 4), png.begin() + static_cast<long>(at + 8));
    EXPECT_EQ(U32(png, at + 8 + len), PngWriter::Crc32(png.data() + at + 4, len + 4)) << type;
    if (type == "IHDR") {
      w = U32(png, at + 8);
      h = U32(png, at + 12);
      EXPECT_EQ(png[at + 16], 8);  // bit depth
      EXPECT_EQ(png[at + 17], 6);  // RGBA
    }
    if (type == "IDAT")
      z.insert(z.end(), png.begin() + static_cast<long>(at + 8), png.begin() + static_cast<long>(at + 8 + len));
    last = type;
    at += 12 + len;
  }
  EXPECT_EQ(last, "IEND");
  EXPECT_EQ((z[0] * 256 + z[1]) % 31, 0) << "zlib header check";
  std::vector<uint8_t> raw;
  size_t at = 2;
  for (bool final = false; !final;) {
    final = z[at] & 1;
    EXPECT_EQ(z[at] >> 1, 0) << "stored block";
    uint32_t len = z[at + 1] | (z[at + 2] << 8), nlen = z[at + 3] | (z[at + 4] << 8);
    EXPECT_EQ(len ^ 0xffff, nlen);
    raw.insert(raw.end(), z.begin() + static_cast<long>(at + 5), z.begin() + static_cast<long>(at + 5 + len));
    at += 5 + len;
  }
  uint32_t a = 1, b = 0;
  for (uint8_t byte : raw) a = (a + byte) % 65521, b = (b + a) % 65521;
  EXPECT_EQ(U32(z, at), (b << 16) | a) << "adler-32";
  EXPECT_EQ(at + 4, z.size());
  return raw;
}

TEST(PngWriterTest, KnownCrcAndRoundTripAcrossSeveralBlocks) {
  const uint8_t iend[] = {'I', 'E', 'N', 'D'};
  EXPECT_EQ(PngWriter::Crc32(iend, 4), 0xAE426082u);

  // 200 x 100 RGBA is more than one stored block holds; rows are read with a padded pitch.
  const int w = 200, h = 100, pitch = w * 4 + 8;
  std::vector<uint8_t> pixels(static_cast<size_t>(pitch * h));
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 + i / 13);
  uint32_t dw = 0, dh = 0;
  auto raw = Decode(PngWriter::Encode(w, h, pixels.data(), pitch), dw, dh);
  EXPECT_EQ(dw, 200u);
  EXPECT_EQ(dh, 100u);
  ASSERT_EQ(raw.size(), static_cast<size_t>((w * 4 + 1) * h));
  for (int y = 0; y < h; ++y) {
    ASSERT_EQ(raw[static_cast<size_t>(y * (w * 4 + 1))], 0) << "filter byte of row " << y;
    for (int x = 0; x < w * 4; ++x)
      ASSERT_EQ(raw[static_cast<size_t>(y * (w * 4 + 1) + 1 + x)], pixels[static_cast<size_t>(y * pitch + x)]);
  }
}

}  // namespace
}  // namespace gloop
