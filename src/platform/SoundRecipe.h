#pragma once
// Sounds as recipes: short mono clips summed from tones (a pitch sweep, overtones, vibrato and
// an envelope) and soft noise bursts, then scaled to a peak. The game fills a library of them
// by name; a backend synthesises the samples, so no backend needs to know what a clip is for.
#include <map>
#include <string>
#include <vector>

namespace gloop {

/// One voice of a clip, in seconds from the clip's start.
struct SoundPart {
  /// A tone, or a burst of noise softened into a breath (which reads only start, length,
  /// amp and decay).
  bool noise = false;
  double start = 0, length = 0.1;
  /// Hz, swept exponentially from `from` to `to` over the length.
  double from = 440, to = 440;
  double amp = 0.5;
  /// Seconds to full loudness.
  double attack = 0.004;
  /// Exponential decay per second.
  double decay = 8;
  /// Weight of the second and third harmonics.
  double overtone = 0;
  /// Depth in semitones of a 7 Hz vibrato.
  double vibrato = 0;
};

/// How a clip is made: its parts, summed in order, then scaled so the loudest sample is `peak`.
struct SoundRecipe {
  double seconds = 0.1;
  std::vector<SoundPart> parts;
  float peak = 0.5f;
};

/// Every clip the game plays, by name.
class SoundLibrary {
 public:
  /// Adds (or replaces) the recipe called `name`.
  void Add(std::string name, SoundRecipe recipe) { recipes_[std::move(name)] = std::move(recipe); }
  /// The recipe called `name`, or nullptr; valid until the recipe is replaced or the library dies.
  const SoundRecipe* Find(const std::string& name) const {
    auto it = recipes_.find(name);
    return it == recipes_.end() ? nullptr : &it->second;
  }
  const std::map<std::string, SoundRecipe>& all() const { return recipes_; }

 private:
  std::map<std::string, SoundRecipe> recipes_;
};

}  // namespace gloop
