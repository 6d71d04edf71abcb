#pragma once
// The game's own mixer: overlapping one-shots, each player's pitch by resampling, the global
// listener volume, and a soft limit on the sum so loud moments round off instead of cracking.
// It mixes into any buffer; the SDL backend feeds its audio device from it.
#include <mutex>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/SoundBank.h"

namespace gloop {

class Mixer : public AudioOut {
 public:
  /// At most this many one-shots sound at once; a new one replaces the oldest.
  static constexpr size_t kMaxVoices = 32;
  explicit Mixer(int sampleRate = kSampleRate);

  void PlayOneShot(const AudioClip& clip, const std::string& player, float pitch, float volume) override;
  void SetListenerVolume(float volume) override;
  float listenerVolume() const override;

  /// Writes `frames` mono samples (overwriting `out`) and advances every one-shot.
  void Mix(float* out, int frames);
  /// One-shots still sounding.
  size_t voiceCount() const;
  int sampleRate() const { return bank_.sampleRate(); }
  SoundBank& bank() { return bank_; }
  /// Linear up to a knee, then a smooth curve that approaches but never reaches 1.
  static float SoftLimit(float x);

 private:
  struct Voice {
    const SoundBank::Samples* samples;
    double position;
    double step;
    float volume;
  };
  mutable std::mutex mutex_;
  SoundBank bank_;
  std::vector<Voice> voices_;
  float listenerVolume_ = 1;
};

}  // namespace gloop
