// Stand-in until the real death menu is built: every end of a run goes straight to the next run
// by reloading the game scene; nothing is stored and no video is offered.
#include "game/rewards/DeathMenu.h"

#include "platform/State.h"
#include "platform/World.h"

namespace gloop {

void DeathMenu::deathScreen() {
  ++deathScreenCalls;
  world().time().timeScale = 1;
  world().LoadScene(gameSceneIndex);
}

void DeathMenu::DumpState(StateWriter& w) const { w.Field("deathScreenCalls", deathScreenCalls); }

}  // namespace gloop
