#include "platform/Refusal.h"

#include <cstdio>
#include <mutex>

namespace gloop {

namespace {
// Refusals come from the store's callers and the scenes alike, on any thread.
std::mutex channelMutex;
RefusalListener* listening = nullptr;
}  // namespace

void ReportRefusal(const std::string& what) {
  std::lock_guard<std::mutex> lock(channelMutex);
  if (listening) {
    listening->hear_(what);
    return;
  }
#ifndef GLOOP_QUIET
  std::fprintf(stderr, "gloop refused: %s\n", what.c_str());
#endif
}

RefusalListener::RefusalListener(std::function<void(const std::string&)> hear) : hear_(std::move(hear)) {
  std::lock_guard<std::mutex> lock(channelMutex);
  previous_ = listening;
  listening = this;
}

RefusalListener::~RefusalListener() {
  std::lock_guard<std::mutex> lock(channelMutex);
  listening = previous_;
}

}  // namespace gloop
