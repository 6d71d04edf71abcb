/* The baseline for the game's start-up figures: a bare SDL2 program that opens the same
 * window as the game (540 x 960, resizable, high-DPI aware, accelerated vsync renderer),
 * clears it to the game's background and presents frames.
 *
 * Build by hand:  cc -O2 bench/bare_window.c $(pkg-config --cflags --libs sdl2) -o bare_window
 * Run:            GLOOP_T0_NS=$(date +%s%N) /usr/bin/time -v ./bare_window 1
 * With GLOOP_T0_NS (the launch time, ns of the realtime clock) it prints the milliseconds to
 * its first presented frame; the argument is how many frames to present before quitting.
 * With a second argument, "picture", each frame also blends one picture the size of the game's
 * first one (its logo) over the middle: what any program pays to draw its first picture, which
 * a GL driver that compiles its shaders as they are first used pays on the first frame. */
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static void ReportFirstFrame(void) {
  const char* t0 = getenv("GLOOP_T0_NS");
  if (!t0 || !*t0) return;
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  double ms = ((double)now.tv_sec * 1e9 + (double)now.tv_nsec - strtod(t0, NULL)) / 1e6;
  fprintf(stderr, "first frame presented after %.1f ms\n", ms);
}

int main(int argc, char** argv) {
  long frames = argc > 1 ? strtol(argv[1], NULL, 10) : 1;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : NULL;
  if (!renderer && window) renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer) {
    fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Texture* picture = NULL;
  if (argc > 2 && strcmp(argv[2], "picture") == 0) {
    enum { kSide = 260 };
    static Uint32 pixels[kSide * kSide];
    for (int i = 0; i < kSide * kSide; ++i) pixels[i] = 0xff5ad16e;
    picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
    if (!picture || SDL_UpdateTexture(picture, NULL, pixels, kSide * 4) != 0) {
      fprintf(stderr, "bare_window: %s\n", SDL_GetError());
      return 1;
    }
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(picture, 24);
  }
  int quit = 0;
  for (long i = 0; !quit && (frames <= 0 || i < frames); ++i) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) quit = 1;
    SDL_SetRenderDrawColor(renderer, 19, 21, 33, 255);
    SDL_RenderClear(renderer);
    if (picture) {
      const SDL_Rect middle = {140, 350, 260, 260};
      SDL_RenderCopy(renderer, picture, NULL, &middle);
    }
    SDL_RenderPresent(renderer);
    if (i == 0) ReportFirstFrame();
  }
  if (picture) SDL_DestroyTexture(picture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
