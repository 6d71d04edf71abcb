#pragma once
// A sound service's cues as a table: cue n plays clip field n on player field n. Both the game's
// and the shop's services read their cues this way.
#include <cstddef>
#include <string>

#include "platform/Audio.h"
#include "platform/Refusal.h"

namespace gloop {

template <class Owner>
struct Cue {
  ClipRef Owner::*clip;
  AudioPlayer* Owner::*player;
  /// The clip's field name: what an empty clip is made from.
  const char* name;
};

/// A clip the scene left empty still sounds: it is named after its field, and the sound recipe
/// of that name makes it.
template <class Owner, size_t N>
void NameEmptyClips(Owner& owner, const Cue<Owner> (&cues)[N]) {
  for (const auto& c : cues)
    if (!(owner.*c.clip)) owner.*c.clip = MakeClip(c.name);
}

/// Names the clips of every cue (the empty ones are named once the owner is awake).
template <class Owner, size_t N>
void ListCueClips(const Owner& owner, const Cue<Owner> (&cues)[N], ContentNames& names) {
  for (const auto& c : cues)
    if (owner.*c.clip) names.clips.push_back((owner.*c.clip)->name);
}

/// Plays cue `cue` once over whatever its player plays; false for a cue outside the table (a
/// refusal, said) or a player the scene did not give.
template <class Owner, size_t N>
bool PlayCue(Owner& owner, const Cue<Owner> (&cues)[N], int cue) {
  if (cue < 0 || static_cast<size_t>(cue) >= N) {
    ReportRefusal("playing sound cue " + std::to_string(cue) + ", which the table has no row for");
    return false;
  }
  AudioPlayer* player = owner.*cues[cue].player;
  if (!player) return false;
  player->PlayOneShot(owner.*cues[cue].clip);
  return true;
}

}  // namespace gloop
