/*
 * Hands its whole object, not just this component, to the world for destruction.
 */
#include "game/score/DestroyMessage.h"

#include "platform/World.h"

namespace gloop {

void DestroyMessage::DestroyObject() { world().Destroy(gameObject()); }

}  // namespace gloop
