/*
 * Counts enables against disables: DisableBloom repeats for each panel, while EnableBloom waits
 * for zero.
 */
#include "frontend/InterfaceBloom.h"

#include "game/slime/RelativeCamera.h"

namespace gloop {

void InterfaceBloom::OnEnable() {
  ++uiCount;
  RelativeCamera::DisableBloom();
}

void InterfaceBloom::OnDisable() {
  --uiCount;
  if (uiCount == 0) RelativeCamera::EnableBloom();
}

}  // namespace gloop
