#pragma once
// The game scene's sound service: a sound cue 0..8 picks a clip and the player it plays on.
#include "platform/Audio.h"
#include "platform/Component.h"

namespace gloop {

class SlimeScaling;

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
  /// Plays cue `clip` on the scene's sound service; unknown cues play nothing.
  static void PlaySound(int clip);
  void playSound(int clip);
  static float minPass(float value, float minValue) { return value > minValue ? value : minValue; }
  void DumpState(StateWriter& w) const override;
  void ListContent(ContentNames& names) const override;

  int played = 0;  // cues played, for dumps
};

}  // namespace gloop
