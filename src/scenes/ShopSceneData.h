#pragma once
// Every number, colour and text of the shop scene, under the names of the fields they fill.
// The colours and prices on sale come from SlimeCatalogue.h; ShopScene.cpp only wires objects.
#include "platform/Math.h"
#include "scenes/SlimeCatalogue.h"
#include "scenes/UiPlace.h"

namespace gloop::shop_scene {

// ---- the camera: the paying gems fly in world units, from a fixed point at the top.
// At 7.5 the view is 15 units high on a 9:16 screen, 0.0078125 units a reference pixel.
constexpr float orthographicSize = 7.5f;
constexpr Vec3 cameraPosition{0, 0, -10};
constexpr Color background{0.07f, 0.075f, 0.13f, 1};
// A reference pixel in world units, and how far a world point is from the screen's top: the
// camera keeps its top edge and its width on every screen, so an element anchored to the top at
// these offsets stays over the same world point, the wallet over the point the gems leave from.
constexpr float unitsPerPixel = 2 * orthographicSize / 1920.0f;
constexpr Vec2 FromTop(Vec2 world) {
  return {world.x / unitsPerPixel, (world.y - orthographicSize) / unitsPerPixel};
}

// Interface places, in reference pixels (anchors from the bottom-left).
using gloop::UiPlace;

// ---- the wallet: its icon on the point the paying gems leave from, the count beside it.
constexpr Vec2 gemStart{-0.54f, 6.2f};
constexpr UiPlace gemIcon{{0.5f, 1}, FromTop(gemStart), {96, 96}, 0};
constexpr UiPlace gemLabel{{0.5f, 1}, FromTop(gemStart) + Vec2{150, 0}, {200, 96}, 76};
constexpr Color gemColor{0.35f, 1.4f, 1.6f, 1};
constexpr Color gemLabelColor{0.8f, 0.97f, 1.0f, 1};

// ---- the grid: five rows of five, a tier a row or two, top row first, each tier under its
// heading and the hint under them all. It stands in the middle of the screen below the top bar
// and shrinks to fit a screen too short for it (a 3:4 one), no further than its words stay
// legible.
constexpr float topBarHeight = 250;  // the back control and the wallet, from the top
constexpr float bottomMargin = 20;
constexpr int columns = 5;
constexpr float columnPitch = 215;
constexpr Vec2 itemSize{211, 200};
constexpr float rowGap = 6;
constexpr Color tileColor{0.14f, 0.16f, 0.25f, 1};
constexpr int itemOrder = 10;
// Inside an item: its name at the top, the swatch in the middle, the price at the bottom: the
// gem, then the number, left-aligned after it, with room for four digits.
constexpr UiPlace itemName{{0.5f, 1}, {0, -26}, {215, 44}, 36};
constexpr Color itemNameColor{0.72f, 0.75f, 0.88f, 1};
constexpr UiPlace swatch{{0.5f, 0.5f}, {0, 0}, {96, 96}, 0};
constexpr UiPlace priceAmount{{0.5f, 0}, {28, 28}, {132, 48}, 46};
constexpr UiPlace priceGem{{0.5f, 0}, {-64, 28}, {36, 36}, 0};
// A locked colour shows a faint, eyeless shape of itself in its tier's look (the glow, the
// crystal's facets, the pattern), so the player sees what is for sale.
constexpr float silhouetteStrength = 0.34f;
constexpr Color redColor{1.0f, 0.33f, 0.33f, 1};
constexpr Color normalColor{1.0f, 0.93f, 0.72f, 1};
// The selection marker: a gold frame a little larger than the tile.
constexpr Vec2 markerSize{227, 216};
constexpr Color markerColor{1.0f, 0.82f, 0.3f, 1};

// Tier headings, above the first row of each tier.
struct Heading {
  const char* text;
  int row;
};
constexpr Heading headings[] = {{"PLAIN", 0}, {"GLOWING", 2}, {"CRYSTAL", 3}, {"PATTERNED", 4}};
constexpr float headingHeight = 44;
constexpr float headingFontSize = 40;
constexpr Color headingColor{0.55f, 0.6f, 0.8f, 1};
constexpr float hintHeight = 60;
constexpr float hintFontSize = 40;
constexpr const char* hintText = "Tap a colour to wear it";
constexpr Color hintColor{0.5f, 0.54f, 0.7f, 1};

// ---- the back control, top-left, level with the wallet.
constexpr UiPlace backControl{{0, 1}, {120, FromTop(gemStart).y}, {190, 100}, 48};
constexpr const char* backText = "BACK";
constexpr Color buttonColor{0.24f, 0.27f, 0.4f, 1};
constexpr Color buttonTextColor{0.92f, 0.94f, 1.0f, 1};
constexpr int controlOrder = 20;

// ---- the purchase window, centred over a dimmed shop.
constexpr int windowOrder = 50;
constexpr Color dimColor{0, 0, 0, 0.6f};
constexpr UiPlace panel{{0.5f, 0.5f}, {0, 0}, {780, 520}, 0};
constexpr Color panelColor{0.16f, 0.18f, 0.29f, 1};
// The gem, then the price and " Gems?" left-aligned after it, with room for a 4-digit price.
constexpr UiPlace question{{0.5f, 1}, {50, -150}, {580, 120}, 100};
constexpr UiPlace questionGem{{0.5f, 1}, {-300, -150}, {84, 84}, 0};
constexpr Color questionColor{1.0f, 0.93f, 0.72f, 1};
constexpr UiPlace prompt{{0.5f, 1}, {0, -262}, {700, 56}, 40};
constexpr const char* promptText = "Buy this colour?";
constexpr Color promptColor{0.72f, 0.75f, 0.88f, 1};
constexpr UiPlace yesControl{{0.5f, 0}, {-170, 100}, {260, 110}, 52};
constexpr UiPlace noControl{{0.5f, 0}, {170, 100}, {260, 110}, 52};
constexpr const char* yesText = "YES";
constexpr const char* noText = "NO";
constexpr Color yesColor{0.3f, 0.75f, 0.42f, 1};
constexpr Color noColor{0.36f, 0.38f, 0.5f, 1};

// ---- the paying gems and the unlock burst, drawn over the items.
constexpr int flightOrder = 60;
constexpr Vec2 flyingGemSize{70, 70};
constexpr Vec2 burstSize{300, 300};
constexpr float burstLength = 0.6f;
constexpr Color burstColor{1.0f, 0.9f, 0.5f, 1};

}  // namespace gloop::shop_scene

namespace gloop::shop_scene {

// ---- the swatch picture of each colour, by its tier (the patterns in catalogue order).
constexpr const char* patternPictures[] = {"swatchSpotted", "swatchStriped", "swatchStarry", "swatchChecked",
                                           "swatchSwirl"};
constexpr const char* SwatchPicture(int index) {
  namespace cat = slime_catalogue;
  if (index >= cat::patternedFirst) return patternPictures[(index - cat::patternedFirst) % 5];
  if (index >= cat::crystalFirst) return "swatchCrystal";
  if (index >= cat::glowingFirst) return "swatchGlowing";
  return "swatchPlain";
}
static_assert(sizeof(patternPictures) / sizeof(patternPictures[0]) ==
              slime_catalogue::count - slime_catalogue::patternedFirst);

}  // namespace gloop::shop_scene
