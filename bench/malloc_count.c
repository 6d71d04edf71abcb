/* Counts every heap allocation of a program it is preloaded into (LD_PRELOAD), whoever makes
 * it: the program's own code, SDL, the GL driver, any thread. glibc's own allocator serves each
 * call, so nothing else changes. A program reads the count through gloop_mallocs(), found with
 * dlsym, so it runs unchanged without the counter.
 *   cc -O2 -shared -fPIC bench/malloc_count.c -o malloc_count.so
 *   LD_PRELOAD=./malloc_count.so program */
#include <stdatomic.h>
#include <stddef.h>
#include <stdint.h>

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
