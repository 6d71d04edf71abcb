#include "scenes/Scenes.h"

namespace gloop {

void RegisterGameScenes(SceneRegistry&) {}

}  // namespace gloop
