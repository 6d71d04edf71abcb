#include "frontend/ShopButton.h"

#include "game/rewards/DeathMenu.h"
#include "game/rewards/GemCounter.h"
#include "platform/World.h"

namespace gloop {

// The shop ends the run: its gems and its best score are kept as a death would keep them.
void ShopButton::Pressed() {
  GemCounter::SaveGems();
  DeathMenu::KeepBestScore();
  world().LoadScene(shopSceneIndex);
}

}  // namespace gloop
