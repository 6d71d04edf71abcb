#pragma once
// What a game gives the engine: its scenes by build index, with the recipes of the pictures and
// sounds they name.
#include <functional>
#include <map>
#include <string>

#include "platform/Art.h"
#include "platform/SoundRecipe.h"

namespace gloop {

class World;
enum class StoreKeeping;  // Store.h

/// The scenes by build index, each with the builder that creates its objects.
class SceneRegistry {
 public:
  using Builder = std::function<void(World&)>;
  struct Entry {
    std::string name;
    Builder build;
  };
  /// Registers (or replaces) the scene at `index`.
  void Register(int index, std::string name, Builder build) { scenes_[index] = {std::move(name), std::move(build)}; }
  /// The entry at `index`, or nullptr; valid until that index is registered again.
  const Entry* Find(int index) const {
    auto it = scenes_.find(index);
    return it == scenes_.end() ? nullptr : &it->second;
  }
  /// Every entry by build index; valid until the next `Register`.
  const std::map<int, Entry>& all() const { return scenes_; }
  /// What the scenes show of whether the store keeps progress (a notice when it does not). The
  /// world calls it once each scene is built, and again at the start of any frame that finds
  /// the store's answer changed, in whatever scene is playing: a save that fails mid-scene is
  /// shown there, on the game's thread, not at the next load.
  using StoreWatch = std::function<void(World&, StoreKeeping)>;
  void WatchStore(StoreWatch watch) { storeWatch_ = std::move(watch); }
  const StoreWatch& storeWatch() const { return storeWatch_; }
  /// The recipes of every picture the scenes show; backends draw from them.
  PictureLibrary& pictures() { return pictures_; }
  const PictureLibrary& pictures() const { return pictures_; }
  /// The recipes of every clip the scenes play; backends synthesise from them.
  SoundLibrary& sounds() { return sounds_; }
  const SoundLibrary& sounds() const { return sounds_; }

 private:
  std::map<int, Entry> scenes_;
  StoreWatch storeWatch_;
  PictureLibrary pictures_;
  SoundLibrary sounds_;
};

}  // namespace gloop
