#pragma once
// Turns its object about the vertical axis; kept for a background that turns, though nothing in
// the game turns one yet.
#include "platform/Component.h"
#include "platform/Math.h"

namespace gloop {

class BackgroundRotation : public Component {
 public:
  GLOOP_COMPONENT(BackgroundRotation)
  /// Adds `rotation` degrees about the vertical axis; above 360 it comes back by one turn.
  void AddRotation(float rotation);

 private:
  Vec3 newRotation{};
};

}  // namespace gloop
