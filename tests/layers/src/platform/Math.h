#include "../scenes/GameScene.h"
