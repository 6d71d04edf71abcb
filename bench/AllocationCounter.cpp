// The global allocation functions of the benchmark binary, counting per thread: a frame's
// count is not disturbed by the benchmark library's or a backend's other threads.
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif
#if defined(__GLIBC__)
#include <execinfo.h>
#include <unistd.h>
#endif

namespace {
thread_local uint64_t allocations = 0;
thread_local bool tracing = false;

void Count() {
  ++allocations;
#if defined(__EMSCRIPTEN__)
  // The browser's console shows the stack (with function names in a build linked with
  // --profiling-funcs).
  if (!tracing) return;
  tracing = false;
  emscripten_log(EM_LOG_CONSOLE | EM_LOG_C_STACK, "-- allocation");
  tracing = true;
#endif
#if defined(__GLIBC__)
  if (!tracing) return;
  // Off while the stack is written: walking it may allocate the first time.
  tracing = false;
  void* frames[32];
  const int n = backtrace(frames, 32);
  static const char kLine[] = "-- allocation\n";
  const ssize_t written = write(2, kLine, sizeof kLine - 1);
  (void)written;
  backtrace_symbols_fd(frames, n, 2);
  tracing = true;
#endif
}

void* Allocate(std::size_t size) {
  Count();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  Count();
  const std::size_t a = static_cast<std::size_t>(align);
  const std::size_t rounded = (size + a - 1) / a * a;
  if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) return p;
  throw std::bad_alloc();
}
}  // namespace

uint64_t gloop::ThreadAllocations() { return allocations; }
void gloop::TraceThreadAllocations(bool on) { tracing = on; }

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  Count();
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  Count();
  return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
