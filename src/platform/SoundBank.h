#pragma once
// Sounds synthesised from their recipes: oscillators with pitch sweeps, harmonics, vibrato and
// envelopes, and softened noise. Each clip is made once, the first time it is asked for.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/SoundRecipe.h"

namespace gloop {

class SoundBank {
 public:
  /// Samples in -1..1 at `sampleRate` per second.
  using Samples = std::vector<float>;
  explicit SoundBank(int sampleRate);
  /// Makes clips from `library` from now on (and every one of its clips at once, so none is
  /// synthesised in the middle of play); the library must outlive the bank or the next call.
  void Use(const SoundLibrary& library);
  /// The clip of that name; a name without a recipe is silence (an empty clip). The reference
  /// stays valid for the bank's lifetime.
  const Samples& Clip(const std::string& name);
  /// Synthesises one clip from its recipe.
  static Samples Synthesize(const SoundRecipe& recipe, int sampleRate);
  int sampleRate() const { return sampleRate_; }

 private:
  int sampleRate_;
  const SoundLibrary* library_ = nullptr;
  std::map<std::string, std::unique_ptr<Samples>> clips_;
  Samples silence_;
};

}  // namespace gloop
