// Only a turn past 360 is brought back, and only once: a negative angle stays as it is.
#include "game/score/BackgroundRotation.h"

#include "platform/GameObject.h"

namespace gloop {

void BackgroundRotation::AddRotation(float rotation) {
  newRotation = gameObject().localEulerAngles;
  newRotation.y += rotation;
  if (newRotation.y > 360) newRotation.y -= 360;
  gameObject().localEulerAngles = newRotation;
}

}  // namespace gloop
