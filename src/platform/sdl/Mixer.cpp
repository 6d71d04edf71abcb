#include "platform/sdl/Mixer.h"

#include <cmath>

namespace gloop {

namespace {
constexpr float kKnee = 0.6f;
}

Mixer::Mixer(int sampleRate) : bank_(sampleRate) {}

float Mixer::SoftLimit(float x) {
  float a = std::fabs(x);
  if (a <= kKnee) return x;
  float y = kKnee + (1 - kKnee) * std::tanh((a - kKnee) / (1 - kKnee));
  return x < 0 ? -y : y;
}

void Mixer::PlayOneShot(const AudioClip& clip, const std::string&, float pitch, float volume) {
  // A stopped or reversed player makes no sound rather than reading outside the clip.
  if (!(pitch > 0) || !std::isfinite(pitch) || !(volume > 0) || !std::isfinite(volume)) return;
  // Made (if it must be) before the lock, so the device's thread never waits for a synthesis.
  const SoundBank::Samples& samples = bank_.Clip(clip.name);
  if (samples.empty()) return;
  std::lock_guard<std::mutex> lock(mutex_);
  if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());
  voices_.push_back({&samples, 0.0, static_cast<double>(pitch), volume});
}

void Mixer::SetListenerVolume(float volume) {
  std::lock_guard<std::mutex> lock(mutex_);
  listenerVolume_ = std::isfinite(volume) && volume > 0 ? volume : 0;
}

float Mixer::listenerVolume() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return listenerVolume_;
}

size_t Mixer::voiceCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return voices_.size();
}

void Mixer::Mix(float* out, int frames) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (int i = 0; i < frames; ++i) out[i] = 0;
  for (Voice& v : voices_) {
    const auto& s = *v.samples;
    const double last = static_cast<double>(s.size()) - 1;
    for (int i = 0; i < frames && v.position <= last; ++i) {
      // Linear interpolation between neighbouring samples: a higher pitch reads faster.
      size_t k = static_cast<size_t>(v.position);
      float t = static_cast<float>(v.position - static_cast<double>(k));
      float a = s[k], b = k + 1 < s.size() ? s[k + 1] : 0.0f;
      out[i] += (a + (b - a) * t) * v.volume;
      v.position += v.step;
    }
  }
  std::erase_if(voices_, [](const Voice& v) { return v.position > static_cast<double>(v.samples->size()) - 1; });
  for (int i = 0; i < frames; ++i) out[i] = SoftLimit(out[i] * listenerVolume_);
}

}  // namespace gloop
