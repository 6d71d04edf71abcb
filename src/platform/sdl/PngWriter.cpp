#include "platform/sdl/PngWriter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <vector>

namespace gloop {

namespace {
// SDL_image is loaded the first time a screenshot is written, not with the program: it brings
// a dozen image libraries that a launch would otherwise link and map before its first frame.
decltype(&IMG_SavePNG_RW) SavePng() {
  static decltype(&IMG_SavePNG_RW) save = [] {
    void* lib = SDL_LoadObject("libSDL2_image-2.0.so.0");
    return lib ? reinterpret_cast<decltype(&IMG_SavePNG_RW)>(SDL_LoadFunction(lib, "IMG_SavePNG_RW")) : nullptr;
  }();
  return save;
}

// SDL_image writes the picture into memory; the file is then written here, where every write and
// the close are checked (SDL's own file stream does not report a failed close).
std::vector<uint8_t>& Bytes(SDL_RWops* rw) { return *static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1); }

SDL_RWops* MemorySink(std::vector<uint8_t>& bytes) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &bytes;
  rw->size = [](SDL_RWops* ctx) -> Sint64 { return static_cast<Sint64>(Bytes(ctx).size()); };
  rw->seek = [](SDL_RWops* ctx, Sint64 offset, int whence) -> Sint64 {
    // Only "where am I" is answered: the picture is written front to back.
    if (offset == 0 && whence != RW_SEEK_SET) return static_cast<Sint64>(Bytes(ctx).size());
    return SDL_SetError("a screenshot is written front to back");
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* ctx, const void* p, size_t size, size_t num) -> size_t {
    const auto* b = static_cast<const uint8_t*>(p);
    Bytes(ctx).insert(Bytes(ctx).end(), b, b + size * num);
    return num;
  };
  rw->close = [](SDL_RWops* ctx) -> int {
    SDL_FreeRW(ctx);
    return 0;
  };
  return rw;
}

}  // namespace

bool PngWriter::Write(const std::string& path, int width, int height, const uint8_t* rgba, int pitch) {
  const auto save = SavePng();
  if (width <= 0 || height <= 0 || !rgba || !save) return false;
  // The surface only borrows the pixels: SDL_image reads them as they are.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32, pitch, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  std::vector<uint8_t> bytes;
  SDL_RWops* sink = MemorySink(bytes);
  const bool made = sink && save(surface, sink, 1) == 0;
  SDL_FreeSurface(surface);
  if (!made || bytes.empty()) return false;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool wrote = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && wrote;
}

}  // namespace gloop
