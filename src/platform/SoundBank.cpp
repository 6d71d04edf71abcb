#include "platform/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace gloop {

namespace {

constexpr double kTau = 6.283185307179586;

// Writes into a clip: tones with a pitch sweep, a few harmonics and an envelope.
class Synth {
 public:
  Synth(int rate, double seconds) : rate_(rate), out_(static_cast<size_t>(seconds * rate) + 1, 0.0f) {}

  void Add(const SoundPart& t) {
    size_t first = static_cast<size_t>(t.start * rate_);
    size_t count = static_cast<size_t>(t.length * rate_);
    // The sweep and the decay advance by a constant factor a sample: no pow or exp per sample.
    const double sweep = count > 0 ? std::pow(t.to / t.from, 1.0 / static_cast<double>(count)) : 1.0;
    const double fade = std::exp(-t.decay / rate_);
    double f = t.from, decay = 1, phase = 0;
    for (size_t i = 0; i < count && first + i < out_.size(); ++i, f *= sweep, decay *= fade) {
      double s = static_cast<double>(i) / rate_;
      double hz = t.vibrato > 0 ? f * std::pow(2.0, t.vibrato * std::sin(kTau * 7 * s) / 12) : f;
      phase += kTau * hz / rate_;
      double env = std::min(1.0, s / t.attack) * decay;
      // A short release at the end so no clip stops on a click.
      env *= std::min(1.0, (t.length - s) / 0.006);
      double v = std::sin(phase) + t.overtone * (0.5 * std::sin(2 * phase) + 0.25 * std::sin(3 * phase));
      out_[first + i] += static_cast<float>(t.amp * env * v);
    }
  }

  void Noise(double start, double length, double amp, double decay) {
    size_t first = static_cast<size_t>(start * rate_);
    size_t count = static_cast<size_t>(length * rate_);
    uint32_t x = 0x12345678u;
    double low = 0, fall = 1;
    const double fade = std::exp(-decay / rate_);
    for (size_t i = 0; i < count && first + i < out_.size(); ++i) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      double white = static_cast<double>(x) / 2147483648.0 - 1.0;
      low += (white - low) * 0.25;  // soften it into a breath
      double s = static_cast<double>(i) / rate_;
      double env = std::min(1.0, s / 0.01) * fall * std::min(1.0, (length - s) / 0.01);
      fall *= fade;
      out_[first + i] += static_cast<float>(amp * env * low);
    }
  }

  // Scales the clip so its loudest sample reaches `peak`.
  SoundBank::Samples Finish(float peak) {
    float m = 0;
    for (float v : out_) m = std::max(m, std::fabs(v));
    if (m > 0)
      for (float& v : out_) v *= peak / m;
    return std::move(out_);
  }

 private:
  int rate_;
  SoundBank::Samples out_;
};

}  // namespace

SoundBank::Samples SoundBank::Synthesize(const SoundRecipe& recipe, int sampleRate) {
  Synth s(std::max(8000, sampleRate), recipe.seconds);
  for (const SoundPart& p : recipe.parts) {
    if (p.noise)
      s.Noise(p.start, p.length, p.amp, p.decay);
    else
      s.Add(p);
  }
  return s.Finish(recipe.peak);
}

SoundBank::SoundBank(int sampleRate) : sampleRate_(std::max(8000, sampleRate)) {}

void SoundBank::Use(const SoundLibrary& library) {
  std::lock_guard<std::mutex> lock(mutex_);
  library_ = library;
}

void SoundBank::MakeAll() {
  // The recipes are not replaced while this runs (`Use` waits for it), so their names can be
  // walked without the lock.
  for (const auto& [name, recipe] : library_.all()) {
    if (stop_) return;
    Clip(name);
  }
}

const SoundBank::Samples& SoundBank::Clip(const std::string& name) {
  const SoundRecipe* recipe = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = clips_.find(name);
    if (it != clips_.end()) return *it->second;
    recipe = library_.Find(name);
    if (!recipe) return silence_;
  }
  auto made = std::make_unique<Samples>(Synthesize(*recipe, sampleRate_));
  std::lock_guard<std::mutex> lock(mutex_);
  return *clips_.emplace(name, std::move(made)).first->second;
}

}  // namespace gloop
