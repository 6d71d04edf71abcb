/* The floor for the game's draw figures: a bare SDL2 program that, with the renderer SDL picks
 * (SDL_RENDER_DRIVER chooses one) and a window of the given size, clears the screen and copies
 * one full-screen texture each frame, what any 2D game pays to fill the screen.
 *
 * Build:  cc -O2 bench/floor_window.c $(pkg-config --cflags --libs sdl2) -o floor_window
 * Run:    ./floor_window FRAMES WIDTH HEIGHT
 * Prints "floor RENDERER p50 P50_MS p99 P99_MS", the milliseconds between presented frames
 * after a few warm-up frames, then, under bench/malloc_count.c (LD_PRELOAD), "mallocs_p50 N
 * mallocs_max M": the process's allocations in a frame. On a GL renderer each frame waits for the GL to finish, so the
 * time is the whole frame's and not only its submission (the game's draw figures do the same). */
#define _GNU_SOURCE /* RTLD_DEFAULT */
#include <SDL.h>
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

static int ByValue(const void* a, const void* b) {
  double x = *(const double*)a, y = *(const double*)b;
  return x < y ? -1 : x > y;
}

int main(int argc, char** argv) {
  const int frames = argc > 1 ? atoi(argv[1]) : 300;
  const int w = argc > 2 ? atoi(argv[2]) : 1080, h = argc > 3 ? atoi(argv[3]) : 1920;
  const int warmup = 10;
  if (frames < 1 || w < 1 || h < 1 || SDL_Init(SDL_INIT_VIDEO) != 0) {
    fprintf(stderr, "floor_window: %s\n", frames < 1 || w < 1 || h < 1 ? "bad arguments" : SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : NULL;
  if (!renderer && window) renderer = SDL_CreateRenderer(window, -1, 0);
  SDL_Texture* texture =
      renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h) : NULL;
  Uint32* pixels = malloc((size_t)w * (size_t)h * 4);
  double* ms = malloc(sizeof(double) * (size_t)frames);
  if (!texture || !pixels || !ms) {
    fprintf(stderr, "floor_window: %s\n", SDL_GetError());
    return 1;
  }
  for (int y = 0; y < h; ++y)  // a gradient, so the copy is not of one flat colour
    for (int x = 0; x < w; ++x)
      pixels[(size_t)y * (size_t)w + (size_t)x] = 0xff000000u | (Uint32)(x * 255 / w) << 8 | (Uint32)(y * 255 / h);
  SDL_UpdateTexture(texture, NULL, pixels, w * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info;
  SDL_GetRendererInfo(renderer, &info);
  void (*finish)(void) =
      SDL_strncmp(info.name, "opengl", 6) == 0 ? (void (*)(void))SDL_GL_GetProcAddress("glFinish") : NULL;
  /* Every allocation of the process in a frame, SDL's and the driver's, when bench/malloc_count.c
   * is preloaded. */
  uint64_t (*mallocs)(void) = (uint64_t(*)(void))dlsym(RTLD_DEFAULT, "gloop_mallocs");
  double* made = malloc((size_t)frames * sizeof(double));
  const double tick = 1000.0 / (double)SDL_GetPerformanceFrequency();
  Uint64 last = 0;
  for (int i = -warmup; i < frames; ++i) {
    const uint64_t before = mallocs ? mallocs() : 0;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(renderer, 19, 21, 33, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, NULL, NULL);
    SDL_RenderPresent(renderer);
    if (finish) finish();
    Uint64 now = SDL_GetPerformanceCounter();
    if (i >= 0) ms[i] = (double)(now - last) * tick;
    if (i >= 0) made[i] = mallocs ? (double)(mallocs() - before) : 0;
    last = now;
  }
  qsort(ms, (size_t)frames, sizeof(double), ByValue);
  qsort(made, (size_t)frames, sizeof(double), ByValue);
  printf("floor %s p50 %.3f p99 %.3f", info.name, ms[frames / 2], ms[(frames * 99) / 100]);
  if (mallocs) printf(" mallocs_p50 %.0f mallocs_max %.0f", made[frames / 2], made[frames - 1]);
  printf("\n");
  free(made);
  free(ms);
  free(pixels);
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
