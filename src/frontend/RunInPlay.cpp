#include "frontend/RunInPlay.h"

#include "game/slime/SlimeControl.h"

namespace gloop {

bool RunInPlay() {
  // The slime registers itself as its scene loads and is forgotten with its scene.
  const SlimeControl* slime = SlimeControl::instance;
  return slime && slime->isInteractive && !slime->death;
}

}  // namespace gloop
