#pragma once
// Every heap allocation of the benchmark binary is counted (AllocationCounter.cpp replaces the
// global operator new), so a benchmark can say how many a frame makes.
#include <cstdint>

namespace gloop {

/// Allocations made by this thread since it started.
uint64_t ThreadAllocations();

}  // namespace gloop
