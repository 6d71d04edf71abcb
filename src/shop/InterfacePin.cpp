/*
 * Looks up the object's UiRect on every pin, doing nothing without one.
 */
#include "shop/InterfacePin.h"

#include "platform/GameObject.h"
#include "platform/Ui.h"

namespace gloop {

void InterfacePin::Pin() {
  if (UiRect* rect = gameObject().Get<UiRect>()) rect->PlaceAtWorld(gameObject().position());
}

}  // namespace gloop
