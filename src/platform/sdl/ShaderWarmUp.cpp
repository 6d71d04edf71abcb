// Preparing a scene's pictures before it is shown. SDL's renderer has no shaders to compile;
// what stalls the first frame of a scene here is the rasteriser making each picture and the
// text cache setting each label at the size it is drawn. So the collection names a scene: it is
// built in a world of its own, with none of its routines run (no wake, no start: nothing
// registers, nothing reaches the store or the class-level state), and drawn once out of sight.
// The next frame clears what that drawing left, and the pictures and texts it made are kept
// until the scene draws them for real, however long the player takes to answer. A label still
// blank or faded out has its fonts opened, so its first text sets only its letters.
#include <SDL.h>

#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/Refusal.h"
#include "platform/Services.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "platform/sdl/SceneDrawer.h"
#include "platform/sdl/SdlPlatform.h"

namespace gloop {

namespace {

// The world the scene is built in: the same screen, and no outputs at all (the services'
// defaults do nothing).
class QuietPlatform final : public Platform, public AudioOut, public Services {
 public:
  explicit QuietPlatform(Vec2 screen) : screen_(screen) {}
  Vec2 ScreenSize() const override { return screen_; }
  float BeginFrame() override { return 0; }
  void PollInput(Input&) override {}
  void Present(World&) override {}
  AudioOut& audio() override { return *this; }
  Services& services() override { return *this; }
  Store& store() override { return store_; }
  void PlayOneShot(const AudioClip&, const std::string&, float, float) override {}
  void SetListenerVolume(float) override {}
  float listenerVolume() const override { return 1; }

 private:
  Vec2 screen_;
  MemoryStore store_;
};

}  // namespace

void SdlPlatform::WarmUpShaders(const std::string& collection) {
  if (!renderer_ || !drawer_ || !world_) return;
  const SceneRegistry::Entry* scene = nullptr;
  for (const auto& [index, entry] : world_->scenes().all())
    if (entry.name == collection) scene = &entry;
  if (!scene) {
    ReportRefusal("warming up the scene \"" + collection + "\", which no builder is registered under");
    return;
  }
  QuietPlatform quiet(ScreenSize());
  World scratch(quiet);
  scratch.scenes() = world_->scenes();
  // Built and never woken: the objects stand as the builder left them, which is how the
  // scene's first frame draws its pictures.
  scratch.BeginBuild();
  scene->build(scratch);
  drawer_->Prepare(scratch, SDL_Rect{view_.x, view_.y, view_.w, view_.h});
}

}  // namespace gloop
