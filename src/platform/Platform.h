#pragma once
// What a backend provides to the world: the screen, the frame's duration, input, output,
// services and the store. The headless, SDL and browser backends implement it side by side.
#include <string>

#include "platform/Math.h"

namespace gloop {

class World;
class Input;
class AudioOut;
class Services;
class Store;

/// How far in from each edge of the screen, in pixels, the interface keeps: a phone's notch,
/// rounded corners and home indicator lie in these insets. The world may still draw under them.
struct SafeInsets {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;
  /// Called once by the world that runs on this platform.
  virtual void Attach(World& world) { world_ = &world; }
  /// Screen size in pixels.
  virtual Vec2 ScreenSize() const = 0;
  /// The screen's unsafe edges (none on a desktop window or in a headless run by default).
  virtual SafeInsets SafeArea() const { return {}; }
  /// Waits for or measures the next frame; returns its duration in seconds of real time.
  virtual float BeginFrame() = 0;
  /// Reads this frame's touches into `input`.
  virtual void PollInput(Input& input) = 0;
  /// Draws the world as it stands at the end of the frame.
  virtual void Present(World& world) = 0;
  virtual AudioOut& audio() = 0;
  virtual Services& services() = 0;
  virtual Store& store() = 0;
  /// A scene finished loading (for the headless record).
  virtual void OnSceneLoaded(int /*index*/) {}
  /// Prepares the named collection of shader variants (nothing to do where nothing compiles).
  virtual void WarmUpShaders(const std::string& /*collection*/) {}

 protected:
  World* world_ = nullptr;
};

}  // namespace gloop
