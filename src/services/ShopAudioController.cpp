/*
 * Turns a shop cue number into a sound by using it as a row index into one constant table, which
 * also drives the naming and listing of clips.
 */
#include "services/ShopAudioController.h"

#include <string_view>

#include "platform/State.h"
#include "services/CueTable.h"

namespace gloop {

namespace {

using C = ShopAudioController;
constexpr Cue<C> kCues[] = {
    {&C::colorSelectSound, &C::colorSelectSource, "colorSelectSound"},
    {&C::itemUnlockSound, &C::itemUnlockSource, "itemUnlockSound"},
    {&C::gemPopSound, &C::gemPopSource, "gemPopSound"},
    {&C::backButtonSound, &C::backButtonSource, "backButtonSound"},
};
constexpr bool Plays(int cue, std::string_view clip) { return kCues[cue].name == clip; }
static_assert(std::size(kCues) == ShopSoundCue::backButton + 1);
// Swapping two rows keeps the size check true but fails here, since each cue must find its own
// clip name.
static_assert(Plays(ShopSoundCue::colorSelect, "colorSelectSound") &&
              Plays(ShopSoundCue::itemUnlock, "itemUnlockSound") && Plays(ShopSoundCue::gemPop, "gemPopSound") &&
              Plays(ShopSoundCue::backButton, "backButtonSound"));

}  // namespace

void ShopAudioController::Awake() {
  // Registered on waking, so the shop's start routines can already play its opening cue.
  RegisterInstance();
  NameEmptyClips(*this, kCues);
}

void ShopAudioController::ListContent(ContentNames& names) const { ListCueClips(*this, kCues, names); }

void ShopAudioController::PlaySound(int clip) {
  // Without a registered instance the cue is dropped silently.
  if (instance) instance->playSound(clip);
}

void ShopAudioController::playSound(int clip) {
  // Cue 4, or a cue whose player is null, leaves the count unchanged.
  if (PlayCue(*this, kCues, clip)) ++played;
}

void ShopAudioController::DumpState(StateWriter& w) const { w.Field("played", played); }

}  // namespace gloop
