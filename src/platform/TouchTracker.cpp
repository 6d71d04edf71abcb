/*
 * Backend events edit one contact list between frames and Poll copies it into the input, so a
 * contact goes only once both lifted and reported.
 */
#include "platform/TouchTracker.h"

#include <algorithm>

namespace gloop {

void TouchTracker::Press(int64_t finger, Vec2 view) {
  for (Contact& c : contacts_) {
    if (c.finger == finger && !c.lifted) {
      c.position = view;
      return;
    }
  }
  // With ids 0 and 2 taken the new finger gets 1; a lifted contact still awaiting its poll keeps
  // its id taken.
  int id = 0;
  while (std::any_of(contacts_.begin(), contacts_.end(), [id](const Contact& c) { return c.id == id; })) ++id;
  contacts_.push_back({finger, id, view});
}

void TouchTracker::Move(int64_t finger, Vec2 view) {
  for (Contact& c : contacts_)
    if (c.finger == finger && !c.lifted) c.position = view;
}

void TouchTracker::Lift(int64_t finger) {
  for (auto it = contacts_.begin(); it != contacts_.end(); ++it) {
    if (it->finger != finger || it->lifted) continue;
    if (it->reported)
      contacts_.erase(it);
    else
      it->lifted = true;
    return;
  }
}

void TouchTracker::LiftAll() {
  // Lift may erase from contacts_, which would break a loop over it, so the fingers are copied
  // first.
  std::vector<int64_t> held;
  for (const Contact& c : contacts_)
    if (!c.lifted) held.push_back(c.finger);
  for (int64_t f : held) Lift(f);
}

void TouchTracker::Poll(Input& input) {
  input.ClearTouches();
  for (Contact& c : contacts_) {
    input.AddTouch({c.position, c.id});
    c.reported = true;
  }
  std::erase_if(contacts_, [](const Contact& c) { return c.lifted; });
}

}  // namespace gloop
