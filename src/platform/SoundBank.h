#pragma once
// Sounds synthesised from their recipes: oscillators with pitch sweeps, harmonics, vibrato and
// envelopes, and softened noise. Each clip is made once: ahead of play by `MakeAll` (a backend
// runs it on a thread of its own, so the first frame does not wait for the sounds), or else the
// first time it is asked for.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/SoundRecipe.h"

namespace gloop {

/// Samples a second of every backend that sounds: its bank makes clips at this rate and its
/// output plays them at it.
inline constexpr int kSampleRate = 44100;

class SoundBank {
 public:
  /// Samples in -1..1 at `sampleRate` per second.
  using Samples = std::vector<float>;
  explicit SoundBank(int sampleRate);
  /// Makes clips from a copy of `library`'s recipes from now on, so a thread making them needs
  /// nothing of whoever owns the library. Not while `MakeAll` runs.
  void Use(const SoundLibrary& library);
  /// Makes every clip of the library not made yet. It may run on another thread while `Clip`
  /// is asked for: a clip asked for before it is made is made there and then.
  void MakeAll();
  /// Has a running `MakeAll` return after the clip it is making (a game that quits makes no
  /// more sounds); `Clip` still makes what it is asked for.
  void StopMaking() { stop_ = true; }
  /// The clip of that name; a name without a recipe is silence (an empty clip). The reference
  /// stays valid for the bank's lifetime.
  const Samples& Clip(const std::string& name);
  /// Synthesises one clip from its recipe.
  static Samples Synthesize(const SoundRecipe& recipe, int sampleRate);
  int sampleRate() const { return sampleRate_; }

 private:
  int sampleRate_;
  SoundLibrary library_;
  std::atomic<bool> stop_ = false;
  // Guards the clips, not their making: two threads may make the same clip, and the first kept
  // is the one both use.
  std::mutex mutex_;
  std::map<std::string, std::unique_ptr<Samples>> clips_;
  Samples silence_;
};

}  // namespace gloop
