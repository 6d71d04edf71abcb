/*
 * Sets up feedback and frame rate first, then leaves the wait and scene load to a coroutine.
 */
#include "frontend/LogoLoad.h"

#include "platform/World.h"
#include "services/FeedbackSettings.h"

namespace gloop {

void LogoLoad::Start() {
  ApplyStoredFeedback(world());
  world().time().targetFrameRate = 60;
  StartSequence(loadNextScene());
}

Sequence LogoLoad::loadNextScene() {
  co_await WaitSeconds{showSeconds};
  world().LoadScene(nextScene);
}

}  // namespace gloop
