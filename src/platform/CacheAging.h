#pragma once
// How long a backend keeps what it made for drawing (a picture, a line of text, a canvas
// bitmap) once nothing draws it: 180 frames, three seconds at 60 frames a second, looked over
// once a second, so a picture that leaves the screen for a moment is not made again.
#include <cmath>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <utility>

namespace gloop {

inline constexpr int64_t kKeepFrames = 180;

/// Once a second of `frame`s, lets go of entries of a cache unused for longer than `kKeepFrames`
/// (its entries note the frame they were last used in, `lastUsed`), handing each to `release`
/// before it is erased, but only while what the cache holds, each entry weighing
/// `weigh(key, entry)`, is more than `budget`. A cache within its budget keeps what it made, so a
/// picture shown again after a while (a card between two runs) is not made again in the very
/// frame it returns.
template <class Map, class Weigh, class Release>
void ForgetUnusedOver(int64_t frame, Map& entries, int64_t budget, Weigh&& weigh, Release&& release) {
  if (frame % 60 != 0) return;
  int64_t held = 0;
  for (const auto& [key, entry] : entries) held += weigh(key, entry);
  for (auto it = entries.begin(); it != entries.end() && held > budget;) {
    if (frame - it->second.lastUsed > kKeepFrames) {
      held -= weigh(it->first, it->second);
      release(it->second);
      it = entries.erase(it);
    } else {
      ++it;
    }
  }
}

/// The same with no budget: every entry gone unused is let go. Caches that age by one count of
/// frames share it this way.
template <class Map, class Release>
void ForgetUnused(int64_t frame, Map& entries, Release&& release) {
  ForgetUnusedOver(frame, entries, 0, [](const auto&, const auto&) { return int64_t{1}; },
                   std::forward<Release>(release));
}

/// Ends a frame of a cache that counts its own frames: counts the frame, then forgets what has
/// gone unused.
template <class Map, class Release>
void EndCacheFrame(int64_t& frame, Map& entries, Release&& release) {
  ++frame;
  ForgetUnused(frame, entries, std::forward<Release>(release));
}

/// Orders a cache's keys, a name and then numbers (`std::tuple<std::string, Rest...>`), and lets
/// a lookup name them by a view of the name (`std::tuple<std::string_view, Rest...>`), so a
/// frame's lookups copy no string.
template <class... Rest>
struct NameKeyLess {
  using is_transparent = void;
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    return View(a) < View(b);
  }
  template <class S>
  static std::tuple<std::string_view, Rest...> View(const std::tuple<S, Rest...>& k) {
    return std::apply([](const S& s, const Rest&... r) { return std::tuple<std::string_view, Rest...>(s, r...); }, k);
  }
};

/// The entry of picture `name` made at the size nearest to `w` x `h` (by the ratio of the sides)
/// in a cache keyed by name, width and height whose lookups take a view of the name, or end():
/// the stand-in for a picture while its own size is still to be made.
template <class Map>
typename Map::iterator NearestSize(Map& entries, std::string_view name, int w, int h) {
  auto best = entries.end();
  float bestOff = 0;
  for (auto it = entries.lower_bound(std::make_tuple(name, 0, 0));
       it != entries.end() && std::string_view(std::get<0>(it->first)) == name; ++it) {
    const float off = std::fabs(std::log(static_cast<float>(std::get<1>(it->first)) / static_cast<float>(w))) +
                      std::fabs(std::log(static_cast<float>(std::get<2>(it->first)) / static_cast<float>(h)));
    if (best == entries.end() || off < bestOff) {
      best = it;
      bestOff = off;
    }
  }
  return best;
}

}  // namespace gloop
