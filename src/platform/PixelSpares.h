#pragma once
// Pixel buffers let go of (a picture dropped, layers once printed), kept for the next picture of
// about their size: a cache whose pictures come and go as play goes on then paints its new ones
// into room it already has, without an allocation.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace gloop {

class PixelSpares {
 public:
  /// At most `buffers` buffers and `bytes` bytes in all; a buffer larger than `largest` (a
  /// picture made once in a while) is freed when given back.
  PixelSpares(size_t buffers, size_t bytes, size_t largest) : buffers_(buffers), bytes_(bytes), largest_(largest) {
    spare_.reserve(buffers);
  }

  /// The smallest spare of at least `bytes` (room, holding nothing), or an empty buffer without
  /// room when none is that large.
  std::vector<uint8_t> Take(size_t bytes) {
    auto best = spare_.end();
    for (auto it = spare_.begin(); it != spare_.end(); ++it)
      if (it->capacity() >= bytes && (best == spare_.end() || it->capacity() < best->capacity())) best = it;
    if (best == spare_.end()) return {};
    std::vector<uint8_t> buffer = std::move(*best);
    *best = std::move(spare_.back());
    spare_.pop_back();
    held_ -= buffer.capacity();
    buffer.clear();
    return buffer;
  }

  /// Keeps `buffer`'s room among the spares (or frees it); leaves it empty. Room is made by
  /// freeing the smallest spares: the larger are the dearer to make again.
  void GiveBack(std::vector<uint8_t>& buffer) {
    std::vector<uint8_t> given = std::move(buffer);
    buffer = {};
    if (given.capacity() == 0 || given.capacity() > largest_) return;
    while (!spare_.empty() && (spare_.size() == buffers_ || held_ + given.capacity() > bytes_)) {
      auto smallest = std::min_element(spare_.begin(), spare_.end(),
                                       [](const auto& a, const auto& b) { return a.capacity() < b.capacity(); });
      if (smallest->capacity() >= given.capacity()) return;
      held_ -= smallest->capacity();
      *smallest = std::move(spare_.back());
      spare_.pop_back();
    }
    if (spare_.size() == buffers_ || held_ + given.capacity() > bytes_) return;
    held_ += given.capacity();
    spare_.push_back(std::move(given));
  }

  size_t buffers() const { return spare_.size(); }
  size_t bytes() const { return held_; }

 private:
  size_t buffers_, bytes_, largest_;
  size_t held_ = 0;
  std::vector<std::vector<uint8_t>> spare_;
};

}  // namespace gloop
