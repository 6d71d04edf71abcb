#pragma once
// Where an interface element sits, as every scene's data writes it down.
#include "platform/Math.h"

namespace gloop {

/// An element's place in reference pixels on the 1080-wide canvas: its anchor as a fraction of
/// the parent (from the bottom-left), its offset from that anchor, its size, and the font size
/// of any words it holds.
struct UiPlace {
  Vec2 anchor, offset, size;
  float fontSize;
};

}  // namespace gloop
