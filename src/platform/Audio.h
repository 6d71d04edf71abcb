#pragma once
// The audio model: clips named by what they sound like, players with a pitch and a volume,
// and the global listener volume.
#include <memory>
#include <string>

#include "platform/Component.h"

namespace gloop {

/// A sound; backends make its samples from the recipe of that name (nothing is loaded from files).
struct AudioClip {
  std::string name;
};
using ClipRef = std::shared_ptr<const AudioClip>;
inline ClipRef MakeClip(std::string name) { return std::make_shared<AudioClip>(AudioClip{std::move(name)}); }

/// Where played sounds go: a backend's mixer or the headless record.
class AudioOut {
 public:
  virtual ~AudioOut() = default;
  /// Starts a one-shot of `clip`; one-shots overlap. `pitch` is a playback-rate factor.
  virtual void PlayOneShot(const AudioClip& clip, const std::string& player, float pitch, float volume) = 0;
  /// The global listener volume (1 = unchanged).
  virtual void SetListenerVolume(float volume) = 0;
  virtual float listenerVolume() const = 0;
};

/// A sound source on an object.
class AudioPlayer : public Component {
 public:
  GLOOP_COMPONENT(AudioPlayer)
  float pitch = 1;
  float volume = 1;
  /// Plays `clip` once, over whatever this player is already playing.
  void PlayOneShot(const ClipRef& clip, float volumeScale = 1);
};

}  // namespace gloop
