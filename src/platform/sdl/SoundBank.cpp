/*
 * Builds mono float clips purely by calculation. A name selects a recipe in Make, which mixes
 * tones and noise into one Synth buffer and scales the sum to that sound's own peak. The
 * constructor runs the recipes once, and Clip afterwards only looks them up. Add and Noise both
 * sum into the buffer, so their order is free, but Finish must come last because it gives the
 * buffer away. Names and the tests in Make have to agree: a name found in only one of them plays
 * as the blip.
 */
#include "platform/sdl/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace gloop {

namespace {

constexpr double kTau = 6.283185307179586;

// Writes into a clip: tones with a pitch sweep, a few harmonics and an envelope.
class Synth {
 public:
  // The product is cut to a whole number, and the extra sample keeps the buffer from being empty:
  // 1 second at 8000 gives 8001 samples.
  Synth(int rate, double seconds) : rate_(rate), out_(static_cast<size_t>(seconds * rate) + 1, 0.0f) {}

  // The recipes use designated initialisers, which C++ requires in declaration order, so moving a
  // field here breaks them.
  struct Tone {
    double start = 0, length = 0.1;
    double from = 440, to = 440;  // Hz, swept exponentially
    double amp = 0.5;
    double attack = 0.004;
    double decay = 8;     // exponential decay per second
    double overtone = 0;  // weight of the second and third harmonics
    double vibrato = 0;   // depth in semitones at 7 Hz
  };

  void Add(const Tone& t) {
    size_t first = static_cast<size_t>(t.start * rate_);
    size_t count = static_cast<size_t>(t.length * rate_);
    // The sweep and the decay advance by a constant factor a sample: no pow or exp per sample.
    const double sweep = count > 0 ? std::pow(t.to / t.from, 1.0 / static_cast<double>(count)) : 1.0;
    const double fade = std::exp(-t.decay / rate_);
    double f = t.from, decay = 1, phase = 0;
    // Whatever runs past the clip's end is dropped, and its release with it, so a recipe keeps
    // start + length within the clip.
    for (size_t i = 0; i < count && first + i < out_.size(); ++i, f *= sweep, decay *= fade) {
      double s = static_cast<double>(i) / rate_;
      // The wobble is applied to a copy, leaving the sweep in `f` undisturbed. A depth of 1.5
      // semitones moves the pitch by up to about 9 %.
      double hz = t.vibrato > 0 ? f * std::pow(2.0, t.vibrato * std::sin(kTau * 7 * s) / 12) : f;
      // The phase is summed step by step rather than computed as frequency times time, so the wave
      // stays continuous while the pitch moves.
      phase += kTau * hz / rate_;
      // Rises in a straight line from zero over the attack, so the start does not click either.
      double env = std::min(1.0, s / t.attack) * decay;
      // A short release at the end so no clip stops on a click.
      env *= std::min(1.0, (t.length - s) / 0.006);
      // An overtone of 0.4 adds the second harmonic at 0.2 and the third at 0.1 of the
      // fundamental.
      double v = std::sin(phase) + t.overtone * (0.5 * std::sin(2 * phase) + 0.25 * std::sin(3 * phase));
      out_[first + i] += static_cast<float>(t.amp * env * v);
    }
  }

  void Noise(double start, double length, double amp, double decay) {
    size_t first = static_cast<size_t>(start * rate_);
    size_t count = static_cast<size_t>(length * rate_);
    // The seed is fixed, so a clip comes out the same on every run. It must not be zero: the
    // shifts and xors below would then yield zero for ever.
    uint32_t x = 0x12345678u;
    double low = 0, fall = 1;
    const double fade = std::exp(-decay / rate_);
    for (size_t i = 0; i < count && first + i < out_.size(); ++i) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      // Maps the 32-bit value to -1 up to just under 1.
      double white = static_cast<double>(x) / 2147483648.0 - 1.0;
      low += (white - low) * 0.25;  // soften it into a breath
      double s = static_cast<double>(i) / rate_;
      // Ramps of 10 ms at both ends: a burst of 0.03 s spends a third of its time rising and a
      // third falling.
      double env = std::min(1.0, s / 0.01) * fall * std::min(1.0, (length - s) / 0.01);
      fall *= fade;
      out_[first + i] += static_cast<float>(amp * env * low);
    }
  }

  // Scales the clip so its loudest sample reaches `peak`.
  SoundBank::Samples Finish(float peak) {
    float m = 0;
    // Only the ratio between a recipe's amplitudes matters, as the loudness is set here: a loudest
    // sample of 0.8 with a peak of 0.6 scales everything by 0.75. A silent clip is left alone,
    // which avoids dividing by zero.
    for (float v : out_) m = std::max(m, std::fabs(v));
    if (m > 0)
      for (float& v : out_) v *= peak / m;
    return std::move(out_);
  }

 private:
  int rate_;
  SoundBank::Samples out_;
};

using Tone = Synth::Tone;

// Note frequencies of the bright major chords the rewards use.
constexpr double kC5 = 523.25, kE5 = 659.25, kG5 = 783.99, kC6 = 1046.5, kE6 = 1318.5, kG6 = 1568.0;

// Each recipe gives its clip's length to Synth and again to its tones; change them together, or
// the sound is cut off or followed by silence.
SoundBank::Samples Make(const std::string& name, int r) {
  if (name == "wallBounceSound") {
    Synth s(r, 0.14);
    s.Add({.length = 0.14, .from = 240, .to = 150, .amp = 0.8, .decay = 22, .overtone = 0.4});
    s.Noise(0, 0.03, 0.3, 80);
    return s.Finish(0.6f);
  }
  if (name == "pelletEatSound") {
    Synth s(r, 0.1);
    s.Add({.length = 0.1, .from = 620, .to = 1180, .amp = 0.7, .decay = 14, .overtone = 0.2});
    return s.Finish(0.5f);
  }
  if (name == "deathShakeSound") {
    Synth s(r, 0.42);
    s.Add({.length = 0.42, .from = 150, .to = 90, .amp = 0.7, .decay = 5, .overtone = 1, .vibrato = 1.5});
    s.Noise(0, 0.2, 0.4, 12);
    return s.Finish(0.65f);
  }
  if (name == "fallDeathSound") {
    Synth s(r, 0.7);
    s.Add({.length = 0.7, .from = 760, .to = 140, .amp = 0.7, .attack = 0.01, .decay = 2.5, .overtone = 0.3});
    return s.Finish(0.6f);
  }
  if (name == "mileStoneSound") {
    Synth s(r, 0.55);
    const double notes[] = {kC5, kE5, kG5, kC6};
    // The notes enter 80 ms apart and each is shortened by its own start, so they ring together
    // and end as one: the fourth starts at 0.24 and lasts 0.31.
    for (int i = 0; i < 4; ++i)
      s.Add({.start = 0.08 * i,
             .length = 0.55 - 0.08 * i,
             .from = notes[i],
             .to = notes[i],
             .amp = 0.45,
             .decay = 7,
             .overtone = 0.35});
    return s.Finish(0.6f);
  }
  if (name == "congratsSound") {
    Synth s(r, 1.0);
    const double notes[] = {kC5, kE5, kG5, kC6, kE6};
    for (int i = 0; i < 5; ++i)
      s.Add({.start = 0.07 * i,
             .length = 1.0 - 0.07 * i,
             .from = notes[i],
             .to = notes[i],
             .amp = 0.35,
             .decay = 3.5,
             .overtone = 0.4});
    // Enters at 0.35, the next 0.07 step after the five notes, as a quiet top to the chord.
    s.Add({.start = 0.35, .length = 0.65, .from = kG6, .to = kG6, .amp = 0.15, .decay = 5});
    return s.Finish(0.65f);
  }
  if (name == "gemCollecteSound") {
    Synth s(r, 0.3);
    s.Add({.length = 0.3, .from = kE6, .to = kE6, .amp = 0.5, .decay = 14});
    // The second note starts while the first still rings. The factor 1.12 lifts it by about two
    // semitones, and both end at 0.3.
    s.Add({.start = 0.06, .length = 0.24, .from = kG6 * 1.12, .to = kG6 * 1.12, .amp = 0.45, .decay = 12});
    return s.Finish(0.5f);
  }
  if (name == "launchSound") {
    Synth s(r, 0.24);
    // The noise spans the whole clip, a rush of air under the rising tone.
    s.Noise(0, 0.24, 0.6, 9);
    s.Add({.length = 0.24, .from = 260, .to = 720, .amp = 0.45, .attack = 0.02, .decay = 9});
    return s.Finish(0.55f);
  }
  if (name == "attachSound") {
    Synth s(r, 0.09);
    s.Add({.length = 0.09, .from = 470, .to = 330, .amp = 0.8, .attack = 0.002, .decay = 30, .overtone = 0.5});
    return s.Finish(0.6f);
  }
  if (name == "colorSelectSound") {
    Synth s(r, 0.07);
    s.Add({.length = 0.07, .from = 880, .to = 990, .amp = 0.6, .decay = 30});
    return s.Finish(0.45f);
  }
  if (name == "itemUnlockSound") {
    Synth s(r, 0.6);
    const double notes[] = {kG5, kC6, kE6};
    for (int i = 0; i < 3; ++i)
      s.Add({.start = 0.1 * i,
             .length = 0.6 - 0.1 * i,
             .from = notes[i],
             .to = notes[i],
             .amp = 0.45,
             .decay = 6,
             .overtone = 0.3});
    return s.Finish(0.6f);
  }
  if (name == "gemPopSound") {
    Synth s(r, 0.06);
    s.Add({.length = 0.06, .from = 1200, .to = 1900, .amp = 0.7, .attack = 0.002, .decay = 40});
    return s.Finish(0.45f);
  }
  if (name == "backButtonSound") {
    Synth s(r, 0.09);
    s.Add({.length = 0.09, .from = 660, .to = 440, .amp = 0.6, .decay = 25, .overtone = 0.2});
    return s.Finish(0.45f);
  }
  // Reached by any name not matched above. Its peak of 0.25 is the lowest of all the recipes, so
  // an unknown sound stays unobtrusive.
  Synth s(r, 0.06);
  s.Add({.length = 0.06, .from = 520, .to = 520, .amp = 0.5, .attack = 0.005, .decay = 35});
  return s.Finish(0.25f);
}

}  // namespace

const std::vector<std::string>& SoundBank::Names() {
  // Built on the first call and kept until the program ends, so the returned reference stays good.
  static const std::vector<std::string> names = {
      "wallBounceSound", "pelletEatSound",   "deathShakeSound", "fallDeathSound", "mileStoneSound",
      "congratsSound",   "gemCollecteSound", "launchSound",     "attachSound",    "colorSelectSound",
      "itemUnlockSound", "gemPopSound",      "backButtonSound"};
  return names;
}

SoundBank::Samples SoundBank::Synthesize(const std::string& name, int sampleRate) {
  // A rate below 8000 is raised, so the clip then holds more samples per second than asked; a bank
  // reports the rate it really uses through sampleRate().
  return Make(name, std::max(8000, sampleRate));
}

SoundBank::SoundBank(int sampleRate) : sampleRate_(std::max(8000, sampleRate)) {
  for (const auto& n : Names()) clips_[n] = std::make_unique<Samples>(Synthesize(n, sampleRate_));
  blip_ = std::make_unique<Samples>(Synthesize("", sampleRate_));
}

const SoundBank::Samples& SoundBank::Clip(const std::string& name) {
  // Uses find rather than the index operator, which would add an empty entry for an unknown name.
  auto it = clips_.find(name);
  return it == clips_.end() ? *blip_ : *it->second;
}

}  // namespace gloop
