#pragma once
// The game scene's pause menu and first-run tutorial: places, colours, texts and timings.
#include "platform/Math.h"
#include "scenes/GameSceneData.h"

namespace gloop::menu_data {

using game_scene::UiPlace;

// ---- the pause control: the top-left corner of the top band
constexpr UiPlace pauseButton{{0, 1}, {62, -90}, {96, 96}, 0};
constexpr Color pauseButtonColor{0.75f, 0.78f, 0.9f, 0.9f};

// ---- the panel: a dimmed backdrop over the whole screen, the card in the middle
constexpr int panelOrder = 40;
constexpr Color backdropColor{0.02f, 0.02f, 0.05f, 0.62f};
constexpr UiPlace card{{0.5f, 0.5f}, {0, 40}, {820, 900}, 0};
constexpr Color cardColor{0.16f, 0.18f, 0.28f, 0.97f};
constexpr UiPlace title{{0.5f, 1}, {0, -120}, {700, 120}, 96};
constexpr const char* titleText = "Paused";
constexpr Color titleColor{0.92f, 0.94f, 1.0f, 1};
constexpr UiPlace resumeButton{{0.5f, 1}, {0, -330}, {560, 170}, 0};
constexpr Color resumeColor{0.45f, 0.95f, 0.42f, 1};
constexpr UiPlace resumeLabel{{0.5f, 0.5f}, {0, 0}, {520, 150}, 80};
constexpr const char* resumeText = "Resume";
constexpr Color resumeTextColor{0.05f, 0.16f, 0.06f, 1};
// Sound, vibration and rating side by side under it, each a round key with its picture.
constexpr float settingsRowY = -610;
constexpr float settingsSpacing = 230;
constexpr Vec2 settingsKeySize{190, 190};
constexpr Vec2 settingsIconSize{130, 130};
constexpr Color keyColor{0.26f, 0.29f, 0.42f, 1};
constexpr Color iconColor{0.92f, 0.94f, 1.0f, 1};
constexpr UiPlace settingsCaption{{0.5f, 0}, {0, -40}, {230, 60}, 40};
constexpr const char* soundCaption = "Sound";
constexpr const char* vibrationCaption = "Vibration";
constexpr const char* ratingCaption = "Rate us";
constexpr Color captionColor{0.75f, 0.78f, 0.9f, 1};
constexpr Color starColor{1.0f, 0.85f, 0.35f, 1};

// ---- the tutorial's hints, low on the screen where the finger works: the words at the bottom
// edge, under the finger's whole sweep. The course keeps its bottom edge on every screen shape,
// so places from the bottom keep the finger by the slime.
constexpr int hintOrder = 30;
constexpr UiPlace hintText{{0.5f, 0}, {0, 95}, {1000, 80}, 64};
constexpr const char* dragText = "Drag down and let go";
constexpr const char* tapText = "Tap to catch the bar!";
// Until taps count, the tap hint says to wait, and its finger waits with it.
constexpr const char* waitText = "Wait for it\u2026";
constexpr Color hintColor{1.0f, 0.95f, 0.8f, 1};
// The drag hint's finger goes down from the slime and back, again and again.
constexpr UiPlace finger{{0.5f, 0}, {60, 520}, {150, 190}, 0};
constexpr float fingerTravel = 260;
constexpr float dragLoop = 1.6f;
// The tap hint's finger presses and lifts.
constexpr UiPlace tapFinger{{0.5f, 0}, {120, 730}, {150, 190}, 0};
constexpr float tapLoop = 0.8f;
constexpr Color fingerColor{1.0f, 0.93f, 0.85f, 1};

}  // namespace gloop::menu_data
