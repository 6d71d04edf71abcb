// Screenshots decode as PNG: written, then read back by SDL_image.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/sdl/PngWriter.h"

namespace gloop {
namespace {

TEST(PngWriterTest, PixelsRoundTripWithTheirAlphaAndAPaddedPitch) {
  // Rows are read with a padded pitch; alpha stays straight.
  const int w = 200, h = 100, pitch = w * 4 + 8;
  std::vector<uint8_t> pixels(static_cast<size_t>(pitch * h));
  // Alpha varies with the other bytes, and the 8 padding bytes ending each 808-byte row are filled
  // too, so a writer that took rows as 800 bytes apart would put wrong values from row 1 on.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 + i / 13);
  const std::string path = ::testing::TempDir() + "gloop_png_writer_test.png";
  ASSERT_TRUE(PngWriter::Write(path, w, h, pixels.data(), pitch));

  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  // RGBA32 means bytes in R, G, B, A order on either endianness, which the bytewise comparison
  // needs whatever format the loader chose.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(rgba, nullptr);
  EXPECT_EQ(rgba->w, w);
  EXPECT_EQ(rgba->h, h);
  const auto* back = static_cast<const uint8_t*>(rgba->pixels);
  // Each side steps by its own pitch, and only the 800 pixel bytes of a row are compared.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w * 4; ++x)
      ASSERT_EQ(back[y * rgba->pitch + x], pixels[static_cast<size_t>(y * pitch + x)]) << x << ", " << y;
  SDL_FreeSurface(rgba);
  std::remove(path.c_str());
}

TEST(PngWriterTest, AFileThatCannotBeWrittenIsAFailure) {
  const uint8_t pixel[4] = {1, 2, 3, 4};
  EXPECT_FALSE(PngWriter::Write("/nonexistent-folder/shot.png", 1, 1, pixel, 4));
  // Here the folder exists, so the zero size alone must cause the refusal.
  EXPECT_FALSE(PngWriter::Write(::testing::TempDir() + "empty.png", 0, 0, pixel, 4));
}

}  // namespace
}  // namespace gloop
