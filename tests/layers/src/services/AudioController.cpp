#include "game/slime/SlimeScaling.h"
#include "game/score/ScoreTracker.h"
