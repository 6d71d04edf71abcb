/*
 * Describes the game's sounds as recipes instead of recorded clips, and registers each in the
 * library under its name. A recipe is a clip length, a peak and a list of parts, which are either
 * tones gliding from one frequency to another or bursts of noise. Parts may overlap, and each one
 * ends no later than its clip, which a change of length has to respect.
 */
#include "scenes/GameSounds.h"

namespace gloop {

namespace {

using Part = SoundPart;

// Note frequencies of the bright major chords the rewards use.
constexpr double kC5 = 523.25, kE5 = 659.25, kG5 = 783.99, kC6 = 1046.5, kE6 = 1318.5, kG6 = 1568.0;

// Arguments are positional and all of one type, so their order matters: start, length, loudness,
// decay. The tone fields keep their defaults.
Part Noise(double start, double length, double amp, double decay) {
  return {.noise = true, .start = start, .length = length, .amp = amp, .decay = decay};
}

// A chord rung note after note, `step` seconds apart, each ringing to the clip's end.
SoundRecipe Arpeggio(double seconds, std::initializer_list<double> notes, double step, double amp, double decay,
                     double overtone, float peak) {
  SoundRecipe r{.seconds = seconds, .parts = {}, .peak = peak};
  int i = 0;
  for (double note : notes) {
    // Later notes get shorter so that all end together. With 0.55 seconds and a step of 0.08, four
    // notes start at 0, 0.08, 0.16 and 0.24 and last 0.55, 0.47, 0.39 and 0.31. The last start
    // must stay below `seconds`, or its length drops to zero or less.
    r.parts.push_back({.start = step * i,
                       .length = seconds - step * i,
                       .from = note,
                       .to = note,
                       .amp = amp,
                       .decay = decay,
                       .overtone = overtone});
    ++i;
  }
  return r;
}

}  // namespace

void RegisterGameSounds(SoundLibrary& library) {
  // A falling tone gives the body of the knock, and noise over the first 0.03 seconds gives its
  // edge.
  library.Add("wallBounceSound",
              {.seconds = 0.14,
               .parts = {{.length = 0.14, .from = 240, .to = 150, .amp = 0.8, .decay = 22, .overtone = 0.4},
                         Noise(0, 0.03, 0.3, 80)},
               .peak = 0.6f});
  library.Add("pelletEatSound",
              {.seconds = 0.1,
               .parts = {{.length = 0.1, .from = 620, .to = 1180, .amp = 0.7, .decay = 14, .overtone = 0.2}},
               .peak = 0.5f});
  // The noise covers only the first 0.2 of 0.42 seconds, leaving the wavering low tone to finish
  // alone.
  library.Add("deathShakeSound",
              {.seconds = 0.42,
               .parts = {{.length = 0.42, .from = 150, .to = 90, .amp = 0.7, .decay = 5, .overtone = 1, .vibrato = 1.5},
                         Noise(0, 0.2, 0.4, 12)},
               .peak = 0.65f});
  library.Add(
      "fallDeathSound",
      {.seconds = 0.7,
       .parts = {{.length = 0.7, .from = 760, .to = 140, .amp = 0.7, .attack = 0.01, .decay = 2.5, .overtone = 0.3}},
       .peak = 0.6f});
  library.Add("mileStoneSound", Arpeggio(0.55, {kC5, kE5, kG5, kC6}, 0.08, 0.45, 7, 0.35, 0.6f));
  SoundRecipe congrats = Arpeggio(1.0, {kC5, kE5, kG5, kC6, kE6}, 0.07, 0.35, 3.5, 0.4, 0.65f);
  // One more note on the same grid: the five chord notes start at 0 to 0.28, so the sixth step
  // falls at 0.07 * 5 = 0.35, and 0.65 more seconds reach the clip's end. It is added before the
  // recipe is registered, and at 0.15 against 0.35 it stays behind the chord.
  congrats.parts.push_back({.start = 0.35, .length = 0.65, .from = kG6, .to = kG6, .amp = 0.15, .decay = 5});
  library.Add("congratsSound", congrats);
  // Two steady notes, the second 0.06 seconds after the first and higher, at 1568 * 1.12, about
  // 1756. Both end at 0.3.
  library.Add(
      "gemCollecteSound",
      {.seconds = 0.3,
       .parts = {{.length = 0.3, .from = kE6, .to = kE6, .amp = 0.5, .decay = 14},
                 {.start = 0.06, .length = 0.24, .from = kG6 * 1.12, .to = kG6 * 1.12, .amp = 0.45, .decay = 12}},
       .peak = 0.5f});
  library.Add("launchSound",
              {.seconds = 0.24,
               .parts = {Noise(0, 0.24, 0.6, 9),
                         {.length = 0.24, .from = 260, .to = 720, .amp = 0.45, .attack = 0.02, .decay = 9}},
               .peak = 0.55f});
  // The throw: a short breath that rises with the slime, softer than a ring's boost.
  library.Add("throwSound",
              {.seconds = 0.16,
               .parts = {Noise(0, 0.14, 0.35, 16),
                         {.length = 0.16, .from = 330, .to = 560, .amp = 0.4, .attack = 0.006, .decay = 16}},
               .peak = 0.45f});
  library.Add(
      "attachSound",
      {.seconds = 0.09,
       .parts = {{.length = 0.09, .from = 470, .to = 330, .amp = 0.8, .attack = 0.002, .decay = 30, .overtone = 0.5}},
       .peak = 0.6f});
  library.Add(
      "colorSelectSound",
      {.seconds = 0.07, .parts = {{.length = 0.07, .from = 880, .to = 990, .amp = 0.6, .decay = 30}}, .peak = 0.45f});
  library.Add("itemUnlockSound", Arpeggio(0.6, {kG5, kC6, kE6}, 0.1, 0.45, 6, 0.3, 0.6f));
  library.Add("gemPopSound",
              {.seconds = 0.06,
               .parts = {{.length = 0.06, .from = 1200, .to = 1900, .amp = 0.7, .attack = 0.002, .decay = 40}},
               .peak = 0.45f});
  // Falls from 660 to 440, a ratio of 3 to 2, where the selection sound above rises.
  library.Add("backButtonSound",
              {.seconds = 0.09,
               .parts = {{.length = 0.09, .from = 660, .to = 440, .amp = 0.6, .decay = 25, .overtone = 0.2}},
               .peak = 0.45f});
}

}  // namespace gloop
