// Stand-in until the real death menu is built: every end of a run stores the gems and goes
// straight to the next run by reloading the game scene; no video is offered and the best score
// is not yet stored.
#include "game/rewards/DeathMenu.h"

#include "game/rewards/GemCounter.h"
#include "platform/State.h"
#include "platform/World.h"

namespace gloop {

void DeathMenu::deathScreen() {
  ++deathScreenCalls;
  GemCounter::SaveGems();
  world().time().timeScale = 1;
  world().LoadScene(gameSceneIndex);
}

void DeathMenu::Continue() {
  ++continueCalls;
  GemCounter::SaveGems();
  world().LoadScene(gameSceneIndex);
}

void DeathMenu::DumpState(StateWriter& w) const {
  w.Field("deathScreenCalls", deathScreenCalls);
  w.Field("continueCalls", continueCalls);
}

}  // namespace gloop
