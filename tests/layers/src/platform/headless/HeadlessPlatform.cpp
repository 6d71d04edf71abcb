#include "sim/SimRunner.h"
#include "../../../nowhere/Thing.h"
