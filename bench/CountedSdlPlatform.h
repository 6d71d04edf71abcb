#pragma once
// The SDL backend with each frame's drawing counted apart from its logic, for the drawing
// benchmark and the test of steady drawn frames: what Present (the drawing and presenting of a
// frame) allocated, ours (AllocationCounter.h) and, under bench/malloc_count.c, everyone's, and
// whether it made a picture (a texture, or the glow's small copy of a new size). Scripted
// touches reach it as a player's would.
#include <dlfcn.h>

#include <cstdint>

#include "AllocationCounter.h"
#include "platform/World.h"
#include "platform/sdl/SdlPlatform.h"
#include "sim/SimScript.h"

namespace gloop {

class CountedSdlPlatform : public SdlPlatform {
 public:
  explicit CountedSdlPlatform(const SdlOptions& options)
      : SdlPlatform(options), allMallocs_(reinterpret_cast<MallocCount>(dlsym(RTLD_DEFAULT, "gloop_mallocs"))) {}
  void Present(World& world) override {
    const uint64_t ours = ThreadAllocations(), all = allMallocs_ ? allMallocs_() : 0, pictures = picturesMade();
    TraceThreadAllocations(trace);
    SdlPlatform::Present(world);
    TraceThreadAllocations(false);
    drawnOurs = ThreadAllocations() - ours;
    drawnAll = allMallocs_ ? allMallocs_() - all : 0;
    madePicture = picturesMade() != pictures;
  }
  /// A script's touch, queued for the next frame's poll.
  void Touch(SimAction::Kind kind, Vec2 p) {
    InjectTouch(kind == SimAction::Kind::Up     ? TouchPhase::Up
                : kind == SimAction::Kind::Down ? TouchPhase::Down
                                                : TouchPhase::Move,
                p);
  }
  /// Whether everyone's allocations are counted (bench/malloc_count.c is preloaded).
  bool countsAll() const { return allMallocs_ != nullptr; }
  /// The last presented frame's: our allocations, everyone's, and whether it made a picture.
  uint64_t drawnOurs = 0, drawnAll = 0;
  bool madePicture = false;
  /// While on, each of our allocations in a frame's drawing writes its call stack.
  bool trace = false;

 private:
  using MallocCount = uint64_t (*)();
  MallocCount allMallocs_;
};

}  // namespace gloop
