#pragma once
// The shop scene's sound service: a shop cue 0..3 picks a clip and its player.
#include "platform/Audio.h"
#include "platform/Component.h"

namespace gloop {

/// The shop scene's sound cues; the number is the cue's row in the shop service's table.
struct ShopSoundCue {
  enum : int {
    colorSelect = 0,  // the shop opens; another unlocked colour is chosen
    itemUnlock = 1,   // a bought colour finishes unlocking
    gemPop = 2,       // a gem of a purchase arrives at the item
    backButton = 3,   // the shop's back control is pressed
  };
};

class ShopAudioController : public Component, public SingleInstance<ShopAudioController> {
 public:
  GLOOP_COMPONENT(ShopAudioController)

  ClipRef colorSelectSound, itemUnlockSound, gemPopSound, backButtonSound;
  AudioPlayer* colorSelectSource = nullptr;
  AudioPlayer* itemUnlockSource = nullptr;
  AudioPlayer* gemPopSource = nullptr;
  AudioPlayer* backButtonSource = nullptr;

  void Awake() override;
  /// Plays shop cue `clip` (a `ShopSoundCue`); unknown cues play nothing.
  static void PlaySound(int clip);
  void playSound(int clip);
  void DumpState(StateWriter& w) const override;
  void ListContent(ContentNames& names) const override;

  int played = 0;  // cues played, for dumps
};

}  // namespace gloop
