#include "platform/sdl/PngWriter.h"

#include <SDL.h>
#include <SDL_image.h>

namespace gloop {

namespace {
// SDL_image is loaded the first time a screenshot is written, not with the program: it brings
// a dozen image libraries that a launch would otherwise link and map before its first frame.
decltype(&IMG_SavePNG) SavePng() {
  static decltype(&IMG_SavePNG) save = [] {
    void* lib = SDL_LoadObject("libSDL2_image-2.0.so.0");
    return lib ? reinterpret_cast<decltype(&IMG_SavePNG)>(SDL_LoadFunction(lib, "IMG_SavePNG")) : nullptr;
  }();
  return save;
}
}  // namespace

bool PngWriter::Write(const std::string& path, int width, int height, const uint8_t* rgba, int pitch) {
  const auto save = SavePng();
  if (width <= 0 || height <= 0 || !rgba || !save) return false;
  // The surface only borrows the pixels: SDL_image reads them as they are.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32, pitch, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  const bool written = save(surface, path.c_str()) == 0;
  SDL_FreeSurface(surface);
  return written;
}

}  // namespace gloop
