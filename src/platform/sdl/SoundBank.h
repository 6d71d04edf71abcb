#pragma once
// The game's sounds, synthesised from their names when the game starts: short mono clips of
// tones, sweeps and a little noise. A name the bank does not know is a short soft blip.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace gloop {

class SoundBank {
 public:
  /// Samples in -1..1 at `sampleRate` per second.
  using Samples = std::vector<float>;
  /// Makes every named clip of the game at once.
  explicit SoundBank(int sampleRate);
  /// The clip of that name (the blip for unknown names); the reference stays valid for the
  /// bank's lifetime.
  const Samples& Clip(const std::string& name);
  /// Every name the bank synthesises itself.
  static const std::vector<std::string>& Names();
  /// Synthesises one clip; unknown names give the blip.
  static Samples Synthesize(const std::string& name, int sampleRate);
  int sampleRate() const { return sampleRate_; }

 private:
  int sampleRate_;
  std::map<std::string, std::unique_ptr<Samples>> clips_;
  std::unique_ptr<Samples> blip_;
};

}  // namespace gloop
