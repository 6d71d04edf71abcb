#include "frontend/PauseMenu.h"
#include <SDL.h>
#include "SlimeControl.h"
