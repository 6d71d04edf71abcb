#include "platform/sdl/PngWriter.h"

#include <SDL.h>
#include <SDL_image.h>

namespace gloop {

bool PngWriter::Write(const std::string& path, int width, int height, const uint8_t* rgba, int pitch) {
  if (width <= 0 || height <= 0 || !rgba) return false;
  // The surface only borrows the pixels: SDL_image reads them as they are.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32, pitch, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  const bool written = IMG_SavePNG(surface, path.c_str()) == 0;
  SDL_FreeSurface(surface);
  return written;
}

}  // namespace gloop
