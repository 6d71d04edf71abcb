/*
 * Turns ad results into fixed words and plays a component's clips through its world's audio.
 */
#include "platform/Services.h"

#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace gloop {

const char* AdResultName(AdResult r) {
  switch (r) {
    case AdResult::Finished:
      return "finished";
    case AdResult::Skipped:
      return "skipped";
    case AdResult::Failed:
      return "failed";
  }
  // A value that matches no case also reads as a failure.
  return "failed";
}

void AudioPlayer::PlayOneShot(const ClipRef& clip, float volumeScale) {
  // An empty reference plays nothing, as the call below dereferences it.
  if (!clip) return;
  world().audio().PlayOneShot(*clip, gameObject().name(), pitch, volume * volumeScale);
}

}  // namespace gloop
