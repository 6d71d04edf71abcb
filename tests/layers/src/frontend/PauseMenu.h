#include "shop/ShopItem.h"
#include <emscripten/emscripten.h>
