#pragma once
// Every tuning number, colour and name of the game scene, under the names of the fields they
// fill. Change the feel of the game here; GameScene.cpp only wires objects together.
#include "game/course/CourseRules.h"
#include "game/slime/SlimeFeel.h"
#include "platform/Math.h"
#include "scenes/UiPlace.h"

namespace gloop::game_scene {

// ---- the slime's flight
// A full-stretch straight release from rest at the start row: launch speed
// LaunchSpeed × maxStretch = 12.2 units/s, apex (12.2² / 12.5) − maxStretch ≈ 10 units above the
// row line (two and a half rows), reached in 12.2 / (6.25 × flyScale) ≈ 1.2 s.
constexpr float maxStretch = 2.0f;
constexpr float LaunchSpeed = 6.1f;
constexpr float flyScale = 1.6f;
// A ring's boost to 70 units/s rises for 70 / 6.25 = 11.2 s of scaled time, which costs
// 11.2 × lossRate / 3 ≈ 0.45 of size: a slime of size 1 survives it.
constexpr float lossRate = 0.12f;
constexpr float gravity = -0.1f;
// The least pull whose straight throw reaches the next row, (6.1 × 1.78³ / 4)² / 12.5 − 1.78 ≈ 4.1
// above the row line. A weaker release springs back to hang rather than throw the slime where no tap can save it.
constexpr float minVerticalLaunch = 1.78f;
constexpr float wallDampFactor = 0.9f;
// On its bar and against the walls: a spring that settles a swing in about half a second, a
// tall squash on launch and a flat one when grabbed or frozen, and walls that stop the slime's
// edge short of the borders.
constexpr SlimeFeel slimeFeel{
    .swingPull = 0.065f,
    .swingDamping = 0.85f,
    .swingWallBounce = 0.5f,
    .hangingWallMargin = 0.5f,
    .movingWallMargin = 0.4f,
    .squashShare = 0.8f,
    .launchSquash = 0.42f,
    .grabSquash = -0.2f,
    .impactSquash = 0.125f,
    .impactShare = 0.7f,
    .catchReach = 0.15f,
};
// The slime's starting size: the horizontal scale of its visual object.
constexpr float startSize = 1.0f;
// The slime's collider: a circle as wide as its drawn body.
constexpr float slimeRadius = 0.5f;

// ---- the course
constexpr int rowCount = 6;
// The rows follow the course's geometry (game/course/CourseRules.h).
constexpr float rowSpacing = course::kRowSpacing;
// Row i (top first) hangs at field height 8 − 4i, so row 3 lies on the row line (y = −4) when the
// field is at height 0 and `ScoreRecalibration(3)` numbers it 0.
constexpr float topRowY = course::kRowLine + rowSpacing * static_cast<float>(course::kRowOnLine);
constexpr int startRowNumber = course::kRowOnLine;
// The bar length: with 6.96 a gap row's opening is exactly `gap` wide.
constexpr float length = course::kBarLength;
constexpr float barThickness = 0.34f;
constexpr float ringRadius = 0.75f;
// Pellet slots hang halfway between the rows, slot i at field height 10 − 4i.
constexpr float topPelletY = topRowY + rowSpacing / 2;
// One slot in ten grows the slime: it stays near size 2, where the catch window is a skill (at
// the 3.7 where growth pellets stop, some row is level with it at almost every moment).
constexpr int GemPercentChance = 90;
// A slot's growth pellet is drawn at this scale (a gem at 0.5).
constexpr float pelletScale = 0.4f;
constexpr float bigSlimeScale = 3.7f;
constexpr float pelletRadius = 0.5f;  // at the slot's local scale (0.4 pellet, 0.5 gem)
// What the slots hold before the first row shift: a few pellets to the sides of the first climb.
struct StartPellet {
  int slot;
  float x;
};
constexpr StartPellet startPellets[] = {{0, -1.4f}, {1, 1.5f}, {2, -1.3f}};

// ---- the play field and the camera
// Walls: the slime's centre stays within `course::kWallLimit` (3.377) less `slimeFeel`'s margins, its edge just
// short of the borders, which reach from x = ±3.5 well past the screen's edge (the camera drifts
// sideways a little).
constexpr float borderX = 4.1f;
constexpr float borderWidth = 1.2f;
// Half the visible height: 6.93 × 1080 / 1920 ≈ 3.9 shows the field from wall to wall.
constexpr float orthographicSize = 6.93f;
// The camera rig's rest position: the row line sits about a quarter up the screen. The camera
// follows a falling slime no lower than 1 unit below this, so the view's bottom edge never goes
// below −7.83 (on every screen shape); the fall test waits for the slime's centre to pass
// −8 − half its width, when its top (squish and all) is below that edge.
constexpr Vec2 cameraRest{0.0f, 0.1f};
constexpr float cameraDepth = -10.0f;

// ---- colours
constexpr Color background{0.075f, 0.082f, 0.13f, 1};
constexpr Color slimeColor{0.45f, 0.95f, 0.42f, 1};
constexpr Color barColor{0.86f, 0.88f, 0.96f, 1};
// Times the bar colour: the slime's own bar pair takes on a little of its green.
constexpr Color slimeBarsTint{0.82f, 1.08f, 0.8f, 1};
constexpr Color borderColor{0.16f, 0.18f, 0.27f, 1};
// Above 1: gems and rings glow where the bloom is on.
constexpr Color gemColor{0.35f, 1.4f, 1.6f, 1};
constexpr Color ringColor{1.6f, 1.25f, 0.45f, 1};
constexpr Color trailColor{0.45f, 0.95f, 0.42f, 0.55f};
constexpr Color boostTrailColor{1.8f, 1.3f, 0.4f, 0.8f};
constexpr Color sparkleColor{1.2f, 1.2f, 1.4f, 0.8f};

// ---- camera animations
// "Shake": a miss rattles the view for a third of a second.
constexpr float shakeLength = 0.36f;
constexpr float shakeAmplitude = 0.22f;
// The ring's camera trigger and the kick it plays: the view dips and springs back up.
constexpr const char* ringCameraTrigger = "Ring";
constexpr float ringKickLength = 0.5f;
constexpr float ringKickDepth = 0.45f;

// ---- particles
// The slime's trail in flight, and the brighter one a ring lights.
struct TrailLook {
  float rate, size, lifetime;
};
constexpr TrailLook trail{45, 0.42f, 0.45f};
constexpr TrailLook boostTrail{60, 0.55f, 0.45f};
// The emitter that rides with the course across row shifts.
constexpr int sparkleBurst = 24;
constexpr float sparkleSpeed = 2.5f;
// The death burst: a splash this wide that fades over burstFade seconds, and droplets thrown up
// along the fall into view.
constexpr float burstSize = 2.2f;
constexpr float burstFade = 0.6f;
constexpr int burstDrops = 32;
constexpr float burstDropSpeed = 11, burstDropSpread = 140, burstDropGravity = -18, burstDropLife = 1.3f,
                burstDropSize = 0.32f;

// ---- drawing order (higher on top; the borders cover the bars that reach past the walls)
namespace order {
constexpr int border = 9, trail = -2, bar = 0, slimeBars = 1, ring = 2, pellet = 3, tailBand = 4, tailBall = 5,
              slime = 6;
}

}  // namespace gloop::game_scene

#include <cstdint>
#include <iterator>

namespace gloop::game_scene {

// ---- score milestones, the gem wallet and the combo display
// A new player's catches climb two or three rows each, so ten rows come within the first
// minute; a good early run reaches 20 to 60 and a ring throws the slime about 90 rows, so the
// next marks fall inside a good run, at the top of one and one ring beyond it, then spread out
// for the long runs. Past the last, a milestone fires every 100 points in its colour.
constexpr int32_t MileStones[] = {10, 25, 50, 100, 175, 250, 400, 600};
// Deep tones for the clear colour, so the bars and the slime stay readable over them; ten times
// brighter they make the milestone's confetti glow.
constexpr Color MileStoneColors[] = {
    {0.05f, 0.16f, 0.17f, 1}, {0.16f, 0.07f, 0.2f, 1},  {0.06f, 0.16f, 0.08f, 1}, {0.2f, 0.06f, 0.1f, 1},
    {0.04f, 0.1f, 0.24f, 1},  {0.22f, 0.13f, 0.04f, 1}, {0.12f, 0.06f, 0.26f, 1}, {0.26f, 0.07f, 0.04f, 1},
};
constexpr const char* milestoneMessages[] = {
    "Sticky start!",      "Getting the hang of it!", "Half a hundred!",    "Triple digits!",
    "Slime on the rise!", "Higher than the birds!",  "Out of this world!", "Legendary goo!",
};
static_assert(std::size(MileStoneColors) >= std::size(MileStones) &&
              std::size(milestoneMessages) >= std::size(MileStones));

// Interface places, in reference pixels on the 1080-wide canvas (anchors from the bottom-left).
using gloop::UiPlace;
// The gem icon and its count beside it in the top-right corner; the best score from the
// top-left corner, left-aligned so a longer score grows into the screen. Sizes read at phone
// size: on a 432-pixel-wide phone the count is 30 pixels high, the best score 18.
constexpr UiPlace gemIcon{{1, 1}, {-85, -90}, {100, 100}, 0};
constexpr UiPlace gemLabel{{1, 1}, {-260, -90}, {220, 90}, 76};
constexpr UiPlace highScoreLabel{{0, 1}, {335, -90}, {400, 80}, 46};
// The band behind the top bar, from the safe rectangle's top edge down past the controls, in
// the night blue of the field, under the bar's controls and over the course and its texts.
constexpr UiPlace topBand{{0.5f, 1}, {0, 0}, {1080, 230}, 0};
constexpr Color topBandColor{0.05f, 0.055f, 0.1f, 0.92f};
constexpr int topBandOrder = 19;
// The combo near the top of the play field, read as a multiplier: a smaller "×" hard against a
// big number.
constexpr UiPlace comboX{{0.5f, 0.8f}, {-55, -6}, {100, 130}, 110};
constexpr UiPlace comboNumber{{0.5f, 0.8f}, {130, 0}, {260, 170}, 170};
constexpr const char* comboXText = "\u00d7";
constexpr Color comboColor{1.0f, 0.82f, 0.25f, 1};
constexpr Color comboXColor{1.0f, 0.93f, 0.65f, 1};
constexpr Color gemLabelColor{0.8f, 0.97f, 1.0f, 1};
constexpr Color highScoreColor{0.78f, 0.8f, 0.93f, 1};
constexpr int uiOrder = 20;

}  // namespace gloop::game_scene

namespace gloop::game_scene {

// ---- effects: gem flights, the gem icon's pulse, the spit pool and the confetti
// A flying gem is about as big as the icon it lands on (90 reference pixels of a view 7.8 units
// wide) and draws over every interface element it crosses on the way.
constexpr float flyingGemSize = 0.62f;
constexpr int flyingGemOrder = 100;
// The icon swells and settles back on each landing, quicker than gems of a stream arrive.
constexpr float gemPulseLength = 0.16f, gemPulsePeak = 1.3f;
// Four spits at once: pellets hang one a row apart, so more than that are never eaten together
// in a quarter second; the slime draws over them as they sink.
constexpr int spitPoolSize = 4;
constexpr float spitSize = 0.3f;
constexpr int spitOrder = order::slime - 1;
// The confetti showers from the top middle of the view, falling and spreading for under three
// seconds; its colour, the milestone's ten times over, makes it glow.
constexpr Vec3 confettiPlace{0, cameraRest.y + orthographicSize, 0};
constexpr int confettiBurst = 90;
constexpr float confettiSpeed = 4.5f, confettiSpread = 160, confettiGravity = -3, confettiLife = 2.6f,
                confettiSize = 0.2f, confettiEndSize = 0.5f, confettiRadius = 0.6f;
constexpr int confettiOrder = 50;

}  // namespace gloop::game_scene

namespace gloop::game_scene {

// ---- row labels and floating texts (world text, in world units: the screen is 7.8 wide, so
// a line 0.6 high reads like a phone's large print)
// Each row's number sits just above its left bar, clear of the slime's path up the middle.
constexpr float rowLabelX = -3.05f;
constexpr float rowLabelRise = 0.62f;
constexpr float rowLabelSize = 0.62f;
// The bars' pale blue, dimmed: readable, but quieter than the slime and the gems.
constexpr Color rowLabelColor{0.62f, 0.67f, 0.86f, 0.85f};
// Under the slime and its tail, which a big slime spreads over its row, over the bars.
constexpr int rowLabelOrder = order::pellet;

// The death line: coral, in front of everything on the field.
constexpr float deathTextSize = 0.6f;
constexpr Color deathTextColor{1.0f, 0.62f, 0.55f, 1};
constexpr int textOrder = 12;
// It rises this far as it fades; a line near a wall first drifts in from that side.
constexpr float deathTextRise = 1.0f;
constexpr float deathTextDrift = 1.2f;
constexpr float deathTextLength = 1.8f;
constexpr const char* deathMessages[] = {
    "Splat!", "Oops, too gooey!", "Slipped right off!", "What a mess!", "Down the drain!", "Not sticky enough!",
};
constexpr const char* newHighScoreMessages[] = {
    "New best! Gooey glory!", "Record splat!", "Best climb yet!", "Slime supreme!", "Higher than ever!",
};

// The milestone message: the combo's gold, over the upper middle of the play field, where the
// catch that fired it leaves the slime well below.
constexpr Vec3 milestoneTextPlace{0, 1.8f, 0};
constexpr float milestoneTextSize = 0.52f;
constexpr Color milestoneTextColor{1.0f, 0.9f, 0.5f, 1};
constexpr float milestoneTextLength = 2.2f;
// The sweep variant comes in from beyond the left wall and leaves past the right one.
constexpr float milestoneSweep = 7.0f;

}  // namespace gloop::game_scene

namespace gloop::game_scene {

// ---- the end of a run: the background colour, the death menu's offer and the rewarded video

// The colour a run starts in: the clear colour and the borders take it, the bars seven times it,
// so a dark slate gives pale blue-white bars on a deep background.
constexpr Color defaultBackground{0.1f, 0.11f, 0.155f, 1};

// The advert service's identifiers come from the build settings (scenes/BuildSettings.h).

// The offer: a dimmed screen behind a centred panel, the gems on offer with their icon, and the
// two answers, the taking one in the slime's green. The panel draws over the whole interface.
constexpr int offerOrder = 40;
constexpr UiPlace offerShade{{0.5f, 0.5f}, {0, 0}, {1080, 2700}, 0};
constexpr UiPlace offerPanel{{0.5f, 0.5f}, {0, 40}, {860, 860}, 0};
// Places inside the panel, anchored in it.
constexpr UiPlace offerTitle{{0.5f, 1}, {0, -120}, {780, 110}, 74};
constexpr UiPlace offerSubtitle{{0.5f, 1}, {0, -220}, {780, 80}, 48};
constexpr UiPlace offerGemIcon{{0.5f, 0.56f}, {-110, 0}, {130, 130}, 0};
constexpr UiPlace offerReward{{0.5f, 0.56f}, {75, 0}, {220, 150}, 130};
constexpr UiPlace offerYes{{0.5f, 0}, {0, 290}, {640, 150}, 64};
constexpr UiPlace offerNo{{0.5f, 0}, {0, 120}, {640, 110}, 50};
constexpr UiPlace offerClose{{1, 1}, {-70, -70}, {100, 100}, 64};
constexpr const char* offerTitleText = "Bonus gems!";
constexpr const char* offerSubtitleText = "Watch a short video for";
constexpr const char* offerYesText = "Watch";
constexpr const char* offerNoText = "No thanks";
constexpr const char* offerCloseText = "\u00d7";
constexpr Color offerShadeColor{0.02f, 0.02f, 0.05f, 0.6f};
constexpr Color offerPanelColor{0.15f, 0.17f, 0.27f, 0.97f};
constexpr Color offerTitleColor{0.93f, 0.95f, 1.0f, 1};
constexpr Color offerSubtitleColor{0.7f, 0.74f, 0.88f, 1};
constexpr Color offerRewardColor{0.8f, 0.97f, 1.0f, 1};
constexpr Color offerYesColor{0.45f, 0.95f, 0.42f, 1};
constexpr Color offerYesTextColor{0.06f, 0.16f, 0.07f, 1};
constexpr Color offerNoColor{0.27f, 0.3f, 0.43f, 1};
constexpr Color offerNoTextColor{0.82f, 0.85f, 0.95f, 1};

}  // namespace gloop::game_scene
