#include "frontend/BackButton.h"

#include "platform/World.h"

namespace gloop {

void BackButton::Pressed() { world().LoadScene(gameSceneIndex); }

}  // namespace gloop
