/* Counts every heap allocation of a program it is preloaded into (LD_PRELOAD), whoever makes
 * it: the program's own code, SDL, the GL driver, any thread. glibc's own allocator serves each
 * call, so nothing else changes. A program reads the count through gloop_mallocs(), found with
 * dlsym, so it runs unchanged without the counter.
 *   cc -O2 -shared -fPIC bench/malloc_count.c -o malloc_count.so -ldl
 *   LD_PRELOAD=./malloc_count.so program
 *
 * In a program that has no operator new of its own (gloop itself, not the benchmark), the C++
 * allocations are counted apart too, on the thread that presents the frames: ours, as SDL and
 * the driver are C. With GLOOP_MALLOC_REPORT set, the frames are told apart by SDL_RenderPresent
 * and a frame that made a texture (SDL_CreateTexture, SDL_CreateTextureFromSurface) from one
 * that made none, a steady one; at exit one line on the standard error gives, for each kind,
 * the frames, our allocations (median, most) and all (median, most), the first
 * GLOOP_MALLOC_SKIP frames (30) left out:
 *   frames=N steady=S steady_ours_p50= steady_ours_max= steady_all_p50= steady_all_max=
 *   making=M making_ours_p50= ... */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdatomic.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

extern void* __libc_malloc(size_t);
extern void* __libc_calloc(size_t, size_t);
extern void* __libc_realloc(void*, size_t);
extern void* __libc_memalign(size_t, size_t);

static atomic_uint_fast64_t count;

/* Allocations made so far, by every thread. */
uint64_t gloop_mallocs(void) { return atomic_load_explicit(&count, memory_order_relaxed); }

static void counted(void) { atomic_fetch_add_explicit(&count, 1, memory_order_relaxed); }

void* malloc(size_t n) {
  counted();
  return __libc_malloc(n);
}

void* calloc(size_t k, size_t n) {
  counted();
  return __libc_calloc(k, n);
}

void* realloc(void* p, size_t n) {
  counted();
  return __libc_realloc(p, n);
}

void* memalign(size_t align, size_t n) {
  counted();
  return __libc_memalign(align, n);
}

void* aligned_alloc(size_t align, size_t n) { return memalign(align, n); }

int posix_memalign(void** out, size_t align, size_t n) {
  void* p = memalign(align, n);
  if (!p) return 12; /* ENOMEM */
  *out = p;
  return 0;
}

/* ---- C++ allocations, per thread (each is a malloc too, counted above as well) */

static __thread uint64_t threadNews;

static void* New(size_t n) {
  ++threadNews;
  void* p = malloc(n ? n : 1);
  if (!p) abort(); /* out of memory: a benchmark has nothing to fall back on */
  return p;
}

static void* NewAligned(size_t n, size_t align) {
  ++threadNews;
  void* p = memalign(align, n ? n : align);
  if (!p) abort();
  return p;
}

/* operator new and new[], plain, nothrow, aligned and both */
void* _Znwm(size_t n) { return New(n); }
void* _Znam(size_t n) { return New(n); }
void* _ZnwmRKSt9nothrow_t(size_t n, const void* tag) { (void)tag; return New(n); }
void* _ZnamRKSt9nothrow_t(size_t n, const void* tag) { (void)tag; return New(n); }
void* _ZnwmSt11align_val_t(size_t n, size_t align) { return NewAligned(n, align); }
void* _ZnamSt11align_val_t(size_t n, size_t align) { return NewAligned(n, align); }
void* _ZnwmSt11align_val_tRKSt9nothrow_t(size_t n, size_t align, const void* tag) {
  (void)tag;
  return NewAligned(n, align);
}
void* _ZnamSt11align_val_tRKSt9nothrow_t(size_t n, size_t align, const void* tag) {
  (void)tag;
  return NewAligned(n, align);
}

/* ---- frames, told apart by SDL_RenderPresent */

enum { kMaxFrames = 1 << 16 };
static uint32_t frameOurs[kMaxFrames], frameAll[kMaxFrames];
static uint8_t frameMade[kMaxFrames];
static int frames;
static uint64_t oursBefore, allBefore;
static atomic_int texturesMade;

typedef void* (*CreateTextureFn)(void*, uint32_t, int, int, int);
typedef void* (*FromSurfaceFn)(void*, void*);
typedef void (*PresentFn)(void*);

void* SDL_CreateTexture(void* renderer, uint32_t format, int access, int w, int h) {
  static CreateTextureFn real;
  if (!real) real = (CreateTextureFn)dlsym(RTLD_NEXT, "SDL_CreateTexture");
  atomic_fetch_add(&texturesMade, 1);
  return real(renderer, format, access, w, h);
}

void* SDL_CreateTextureFromSurface(void* renderer, void* surface) {
  static FromSurfaceFn real;
  if (!real) real = (FromSurfaceFn)dlsym(RTLD_NEXT, "SDL_CreateTextureFromSurface");
  atomic_fetch_add(&texturesMade, 1);
  return real(renderer, surface);
}

void SDL_RenderPresent(void* renderer) {
  static PresentFn real;
  if (!real) real = (PresentFn)dlsym(RTLD_NEXT, "SDL_RenderPresent");
  real(renderer);
  /* What this thread allocated since its last present, and everyone. */
  const uint64_t ours = threadNews, all = gloop_mallocs();
  if (frames > 0 && frames <= kMaxFrames) {
    frameOurs[frames - 1] = (uint32_t)(ours - oursBefore);
    frameAll[frames - 1] = (uint32_t)(all - allBefore);
    frameMade[frames - 1] = atomic_exchange(&texturesMade, 0) != 0;
  } else {
    atomic_store(&texturesMade, 0);
  }
  ++frames;
  /* Read again: what recording the frame allocated (nothing) is not the next frame's. */
  oursBefore = threadNews;
  allBefore = gloop_mallocs();
}

static int ByValue(const void* a, const void* b) {
  const uint32_t x = *(const uint32_t*)a, y = *(const uint32_t*)b;
  return x < y ? -1 : x > y;
}

/* The median and the most of the frames of one kind, from `skip` on, as " NAME_p50=.. NAME_max=..". */
static int Describe(const uint32_t* values, int n, int skip, int made, const char* name, char* out, size_t room) {
  static uint32_t picked[kMaxFrames];
  int k = 0;
  for (int i = skip; i < n; ++i)
    if (frameMade[i] == made) picked[k++] = values[i];
  if (k == 0) return snprintf(out, room, " %s_p50=0 %s_max=0", name, name);
  qsort(picked, (size_t)k, sizeof picked[0], ByValue);
  return snprintf(out, room, " %s_p50=%u %s_max=%u", name, picked[k / 2], name, picked[k - 1]);
}

__attribute__((destructor)) static void Report(void) {
  if (!getenv("GLOOP_MALLOC_REPORT")) return;
  const char* skipEnv = getenv("GLOOP_MALLOC_SKIP");
  const int skip = skipEnv ? atoi(skipEnv) : 30;
  const int n = frames - 1 < kMaxFrames ? frames - 1 : kMaxFrames;
  int steady = 0, making = 0;
  for (int i = skip; i < n; ++i) ++*(frameMade[i] ? &making : &steady);
  char line[512];
  size_t used = (size_t)snprintf(line, sizeof line, "frames=%d steady=%d", n > skip ? n - skip : 0, steady);
  used += (size_t)Describe(frameOurs, n, skip, 0, "steady_ours", line + used, sizeof line - used);
  used += (size_t)Describe(frameAll, n, skip, 0, "steady_all", line + used, sizeof line - used);
  used += (size_t)snprintf(line + used, sizeof line - used, " making=%d", making);
  used += (size_t)Describe(frameOurs, n, skip, 1, "making_ours", line + used, sizeof line - used);
  used += (size_t)Describe(frameAll, n, skip, 1, "making_all", line + used, sizeof line - used);
  fprintf(stderr, "%s\n", line);
}
