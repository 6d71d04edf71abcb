#pragma once
// The player's sound and vibration switches as the store keeps them, put in force. Every scene a
// launch can open on does this as it starts, so a muted game is silent and still from the
// logo's first frame on, not only once the game scene's pause menu has read them.

namespace gloop {

class World;

struct FeedbackSettings {
  bool soundOn = true;
  bool vibrationOn = true;
};

/// Where the store keeps the two switches: 1 on, 0 off.
constexpr const char* kSoundKey = "soundOn";
constexpr const char* kVibrationKey = "vibrationOn";

/// The listener volume with sound on: twice the platform's own level.
constexpr float kSoundOnVolume = 2.0f;

/// Reads the two switches (on when absent; on only when exactly 1), sets the listener
/// volume and the vibration switch from them, and returns them.
FeedbackSettings ApplyStoredFeedback(World& world);

/// The listener volume for the sound switch.
void ApplySound(World& world, bool on);

}  // namespace gloop
