#pragma once
// How long a backend keeps what it made for drawing (a picture, a line of text, a canvas
// bitmap) once nothing draws it: 180 frames, three seconds at 60 frames a second, looked over
// once a second, so a picture that leaves the screen for a moment is not made again.
#include <cstdint>

namespace gloop {

inline constexpr int64_t kKeepFrames = 180;

/// Ends a frame of a cache whose entries note the frame they were last used in (`lastUsed`):
/// counts the frame and, once a second, lets go of every entry unused for longer than
/// `kKeepFrames`, handing it to `release` before it is erased.
template <class Map, class Release>
void EndCacheFrame(int64_t& frame, Map& entries, Release&& release) {
  ++frame;
  if (frame % 60 != 0) return;
  for (auto it = entries.begin(); it != entries.end();) {
    if (frame - it->second.lastUsed > kKeepFrames) {
      release(it->second);
      it = entries.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace gloop
