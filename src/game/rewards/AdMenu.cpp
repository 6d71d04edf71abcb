/*
 * Forwards a declined offer to `NoAD`, doing nothing without a menu.
 */
#include "game/rewards/AdMenu.h"

#include "game/rewards/DeathMenu.h"

namespace gloop {

void AdMenu::endMenu() {
  if (menu) menu->NoAD();
}

}  // namespace gloop
