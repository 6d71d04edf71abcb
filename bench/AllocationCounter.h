#pragma once
// Every heap allocation of the benchmark binary is counted (AllocationCounter.cpp replaces the
// global operator new), so a benchmark can say how many a frame makes.
#include <cstdint>

namespace gloop {

/// Allocations made by this thread since it started.
uint64_t ThreadAllocations();

/// While on, each allocation of this thread also writes its call stack to the standard error
/// (where the C library can walk one; in the browser, to its console): to find which code
/// allocates in a frame that should not.
void TraceThreadAllocations(bool on);

}  // namespace gloop
