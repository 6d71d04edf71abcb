/*
 * Start sets a 60 frame target and hands the timed scene change to a sequence.
 */
#include "frontend/LogoLoad.h"

#include "platform/World.h"

namespace gloop {

void LogoLoad::Start() {
  world().time().targetFrameRate = 60;
  StartSequence(loadNextScene());
}

Sequence LogoLoad::loadNextScene() {
  co_await WaitSeconds{showSeconds};
  world().LoadScene(nextScene);
}

}  // namespace gloop
