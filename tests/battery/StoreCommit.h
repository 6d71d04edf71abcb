#pragma once
// The one place the battery commits a value: every program of the battery saves through here.
#include <cstdint>
#include <string>

#include "platform/Store.h"

namespace gloop::battery {

/// Sets key and returns once the store has finished saving it: true when the save reported
/// success. A store that saves on a thread of its own waits for that thread here.
inline bool CommitAndWait(FileStore& store, const std::string& key, int32_t value) {
  return store.SetInt(key, value) && store.Flush();
}

}  // namespace gloop::battery
