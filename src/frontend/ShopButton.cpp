/*
 * The save comes first because the shop's wallet reads the stored count.
 */
#include "frontend/ShopButton.h"

#include "game/rewards/GemCounter.h"
#include "platform/World.h"

namespace gloop {

void ShopButton::Pressed() {
  GemCounter::SaveGems();
  world().LoadScene(shopSceneIndex);
}

}  // namespace gloop
