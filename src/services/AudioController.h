#pragma once
// The game scene's sound service: a sound cue 0..8 picks a clip and the player it plays on.
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace gloop {

class SlimeScaling;

/// The game scene's sound cues under the moments they sound for. The number is the cue's row in
/// the service's table: callers name the moment, the table picks the clip and the player.
struct SoundCue {
  enum : int {
    wallBounce = 0,  // the flying slime bounces off a side wall
    pelletEat = 1,   // a pellet (not a gem) is eaten; its pitch follows the slime's size
    deathShake = 2,  // the slime freezes before it dies
    fallDeath = 3,   // the slime falls below the screen
    mileStone = 4,   // a milestone with a message, and the message of a score below zero
    gemCollect = 5,  // a gem's flight begins
    congrats = 6,    // a milestone without a message
    launch = 7,      // the flying slime passes through a ring
    attach = 8,      // the slime catches on a row
  };
};

class AudioController : public Component, public SingleInstance<AudioController> {
 public:
  GLOOP_COMPONENT(AudioController)

  SlimeScaling* slimeScale = nullptr;  // the eating sound's pitch follows the slime's size

  ClipRef wallBounceSound, pelletEatSound, deathShakeSound, fallDeathSound, mileStoneSound, congratsSound,
      gemCollecteSound, launchSound, attachSound;

  AudioPlayer* pelletEatSource = nullptr;
  AudioPlayer* wallBounceSource = nullptr;
  AudioPlayer* deathShakeSource = nullptr;
  AudioPlayer* fallDeathSource = nullptr;
  AudioPlayer* mileStoneSource = nullptr;  // milestone, congrats, ring and catch sounds overlap here
  AudioPlayer* gemCollectSource = nullptr;

  void Awake() override;
  /// Plays cue `clip` (a `SoundCue`) on the scene's sound service; unknown cues play nothing.
  static void PlaySound(int clip);
  void playSound(int clip);
  static float minPass(float value, float minValue) { return AtLeast(value, minValue); }
  void DumpState(StateWriter& w) const override;
  void ListContent(ContentNames& names) const override;

  int played = 0;  // cues played, for dumps
};

}  // namespace gloop
