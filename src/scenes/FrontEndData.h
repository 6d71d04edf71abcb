#pragma once
// Every number, colour and text of the scenes around play: the logo, the entry prompt and the
// title over the game scene. Places are in reference pixels on the 1080-wide canvas, anchors
// from the bottom-left.
#include "platform/Math.h"
#include "scenes/UiPlace.h"

namespace gloop::front_end {

using gloop::UiPlace;

// ---- shared looks: the game scene's night blue, the slime's green.
constexpr Color background{0.075f, 0.082f, 0.13f, 1};
constexpr Color slimeColor{0.45f, 0.95f, 0.42f, 1};
constexpr Color textColor{0.93f, 0.95f, 1.0f, 1};
constexpr Color quietTextColor{0.68f, 0.72f, 0.86f, 1};

// ---- the notice over every scene when progress is not being kept: two lines at the top.
constexpr UiPlace storeNotice{{0.5f, 1}, {0, -300}, {1000, 170}, 0};
constexpr UiPlace storeNoticeLine1{{0.5f, 0.5f}, {0, 36}, {1000, 64}, 46};
constexpr UiPlace storeNoticeLine2{{0.5f, 0.5f}, {0, -36}, {1000, 64}, 46};
constexpr int storeNoticeOrder = 10000;  // over every panel
constexpr Color storeNoticeColor{1.0f, 0.86f, 0.42f, 1};
constexpr Color storeNoticeCard{0.1f, 0.1f, 0.16f, 0.92f};
constexpr const char* storeInUseText[2] = {"Gloop is already open:", "progress here will not be saved"};
constexpr const char* storeUnsavedText[2] = {"Progress cannot be saved:", "it lasts only while Gloop is open"};

// ---- the logo: the emblem drops in and settles, the wordmark fades in under it.
constexpr UiPlace logoEmblem{{0.5f, 0.56f}, {0, 0}, {520, 520}, 0};
constexpr UiPlace logoWordmark{{0.5f, 0.56f}, {0, -380}, {900, 200}, 170};
constexpr const char* logoWordmarkText = "GLOOP";
constexpr float logoDropLength = 0.7f;
constexpr float logoDropHeight = 260;

// ---- the entry prompt.
constexpr UiPlace promptPanel{{0.5f, 0.5f}, {0, 40}, {880, 900}, 0};
constexpr UiPlace promptEmblem{{0.5f, 0.5f}, {0, 310}, {300, 300}, 0};
constexpr UiPlace promptQuestion{{0.5f, 0.5f}, {0, 90}, {840, 110}, 76};
constexpr UiPlace promptYes{{0.5f, 0.5f}, {0, -110}, {620, 170}, 84};
constexpr UiPlace promptNo{{0.5f, 0.5f}, {0, -300}, {480, 130}, 60};
constexpr const char* promptQuestionText = "Ready to get sticky?";
constexpr const char* promptYesText = "Let's go!";
constexpr const char* promptNoText = "Not now";
constexpr Color panelColor{0.14f, 0.16f, 0.25f, 0.96f};
constexpr Color yesColor{0.4f, 0.88f, 0.38f, 1};
constexpr Color yesTextColor{0.05f, 0.17f, 0.06f, 1};
constexpr Color noColor{0.27f, 0.3f, 0.44f, 1};
// The "Load" way out: the yes control pops, the panel shrinks away, then the pulse and the load.
constexpr float loadLength = 0.6f;
constexpr float loadVibrateAt = 0.3f;
constexpr float loadSceneAt = 0.6f;
// A press of the no control: a quick squeeze.
constexpr float pressLength = 0.16f;
constexpr float pressScale = 0.9f;
// Which pictures the prompt prepares for drawing: those of the game scene.
constexpr const char* warmUpCollection = "GameScene";

// ---- the title over the game scene: the slime over the name on a soft card, and the best
// score under a small caption, with the last run's score beside it once there is one. The slime
// is the game's own picture, so it wears the colour chosen in the shop. Everything hangs from
// the top of the screen, under the top bar, so it fits a 3:4 screen as well as a 9:21 one.
constexpr UiPlace titleCard{{0.5f, 1}, {0, -560}, {900, 640}, 0};
constexpr Color titleCardColor{0.1f, 0.11f, 0.18f, 1};
constexpr UiPlace titleLogo{{0.5f, 1}, {0, -330}, {180, 180}, 0};
constexpr const char* titleLogoPicture = "slime";
constexpr UiPlace titleName{{0.5f, 1}, {0, -540}, {860, 240}, 210};
// A score: its caption over its number, in a column of its own.
constexpr UiPlace titleScore{{0.5f, 1}, {0, -770}, {380, 180}, 0};
constexpr UiPlace titleCaption{{0.5f, 1}, {0, -35}, {380, 60}, 50};
constexpr UiPlace titleNumber{{0.5f, 0}, {0, 55}, {380, 110}, 96};
// With the last run's score shown, the two columns stand this far either side of the middle.
constexpr float titleScoreSpread = 210;
constexpr const char* titleNameText = "Gloop";
constexpr const char* titleCaptionText = "BEST";
constexpr const char* titleLastCaptionText = "LAST";
constexpr Color titleNameColor{0.55f, 1.1f, 0.5f, 1};
constexpr int titleOrder = 30;
constexpr const char* titleExitTrigger = "TitleExit";
constexpr const char* titleCameraTrigger = "TitleCamera";
// The title rises away and fades; at its end the overlay removes itself.
constexpr float titleExitLength = 0.5f;
constexpr float titleExitRise = 500;
// While the title shows, a veil before the camera dims the course; the camera's clip lifts it.
constexpr Color titleVeilColor{0.02f, 0.02f, 0.05f, 0.45f};
constexpr float titleVeilLength = 0.6f;

}  // namespace gloop::front_end
