#pragma once
// Memory that the desktop's drawing caches keep for their entries (the browser's standard
// library has no memory resources).
#include <cstddef>
#include <memory>
#include <memory_resource>

namespace gloop {

/// Memory for a cache's entries and their names: a pool, which keeps what is given back for the
/// next request of its size, over one block taken when the cache is made. Only past that block
/// does a request reach the heap, so a cache whose entries come and go as play goes on takes
/// no allocation once its pool has grown to the entries it holds at most.
class KeptMemory {
 public:
  explicit KeptMemory(size_t bytes)
      : bytes_(std::make_unique_for_overwrite<std::byte[]>(bytes)), block_(bytes_.get(), bytes), pool_(&block_) {}
  KeptMemory(const KeptMemory&) = delete;
  KeptMemory& operator=(const KeptMemory&) = delete;
  std::pmr::memory_resource* pool() { return &pool_; }

 private:
  std::unique_ptr<std::byte[]> bytes_;
  std::pmr::monotonic_buffer_resource block_;
  std::pmr::unsynchronized_pool_resource pool_;
};

}  // namespace gloop
