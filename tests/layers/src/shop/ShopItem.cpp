#include "frontend/PauseMenu.h"
#include "game/rewards/GemCounter.h"
