#include "services/AudioController.h"

#include <string_view>

#include "game/slime/SlimeScaling.h"
#include "platform/State.h"
#include "services/CueTable.h"

namespace gloop {

namespace {

using C = AudioController;
// Four cues share the milestone player, so their sounds overlap there.
constexpr Cue<C> kCues[] = {
    {&C::wallBounceSound, &C::wallBounceSource, "wallBounceSound"},
    {&C::pelletEatSound, &C::pelletEatSource, "pelletEatSound"},
    {&C::deathShakeSound, &C::deathShakeSource, "deathShakeSound"},
    {&C::fallDeathSound, &C::fallDeathSource, "fallDeathSound"},
    {&C::mileStoneSound, &C::mileStoneSource, "mileStoneSound"},
    {&C::gemCollecteSound, &C::gemCollectSource, "gemCollecteSound"},
    {&C::congratsSound, &C::mileStoneSource, "congratsSound"},
    {&C::launchSound, &C::mileStoneSource, "launchSound"},
    {&C::attachSound, &C::mileStoneSource, "attachSound"},
};
// A cue's number picks its row: each name must find its own clip there.
constexpr bool Plays(int cue, std::string_view clip) { return kCues[cue].name == clip; }
static_assert(std::size(kCues) == SoundCue::attach + 1);
static_assert(Plays(SoundCue::wallBounce, "wallBounceSound") && Plays(SoundCue::pelletEat, "pelletEatSound") &&
              Plays(SoundCue::deathShake, "deathShakeSound") && Plays(SoundCue::fallDeath, "fallDeathSound") &&
              Plays(SoundCue::mileStone, "mileStoneSound") && Plays(SoundCue::gemCollect, "gemCollecteSound") &&
              Plays(SoundCue::congrats, "congratsSound") && Plays(SoundCue::launch, "launchSound") &&
              Plays(SoundCue::attach, "attachSound"));

}  // namespace

void AudioController::Awake() {
  // Registered on waking, so the start routines of the scene can already play cues.
  RegisterInstance();
  NameEmptyClips(*this, kCues);
}

void AudioController::ListContent(ContentNames& names) const { ListCueClips(*this, kCues, names); }

void AudioController::PlaySound(int clip) {
  if (instance) instance->playSound(clip);
}

void AudioController::playSound(int clip) {
  // A bigger slime eats with a lower voice, never below the floor.
  if (clip == SoundCue::pelletEat && pelletEatSource && slimeScale)
    pelletEatSource->pitch = minPass((slimeScale->GetScale() * -0.5f + 2.2f) * 1.3f, 0.2f);
  if (PlayCue(*this, kCues, clip)) ++played;
}

void AudioController::DumpState(StateWriter& w) const { w.Field("played", played); }

}  // namespace gloop
