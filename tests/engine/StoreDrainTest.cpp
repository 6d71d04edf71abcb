// Where the game waits for the store: a scene load and leaving the foreground return only once
// what the scenes stored there has been handed to the disk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/headless/HeadlessPlatform.h"

namespace gloop {
namespace {

// A memory store that writes down each change and each wait for the disk, in order.
class RecordingStore : public MemoryStore {
 public:
  explicit RecordingStore(std::vector<std::string>& calls) : calls_(calls) {}
  bool Flush() override {
    calls_.push_back("flush");
    return true;
  }

 protected:
  void Put(const std::string& key, int32_t value) override {
    calls_.push_back(key);
    MemoryStore::Put(key, value);
  }

 private:
  std::vector<std::string>& calls_;
};

class Saver : public Component {
 public:
  GLOOP_COMPONENT(Saver)
  void Start() override { world().store().SetInt("started", 1); }
  void Update() override {
    if (world().time().frameCount == 2) world().LoadScene(1);
  }
  void OnLeaveForeground() override { world().store().SetInt("away", 1); }
  void OnDestroy() override { world().store().SetInt("gone", 1); }
};

TEST(StoreDrainTest, SceneLoadsAndLeavingTheForegroundWaitForWhatWasStored) {
  std::vector<std::string> calls;
  HeadlessPlatform platform(1.0f / 60.0f, std::make_unique<RecordingStore>(calls));
  World world(platform, 1);
  world.scenes().Register(0, "Saves", [](World& w) { w.Create("Saver").Add<Saver>(); });
  world.scenes().Register(1, "Empty", [](World& w) { w.Create("Floor"); });

  world.LoadSceneNow(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"started", "flush"}));
  calls.clear();
  world.NotifyForeground(true);
  world.NotifyForeground(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"away", "flush"}));
  calls.clear();
  world.Frame();
  world.Frame();  // asks for scene 1, loaded at the end of the frame
  EXPECT_EQ(calls, (std::vector<std::string>{"gone", "flush"}));
  EXPECT_EQ(world.activeScene(), 1);
}

// A store that saves: each save it is handed is written down, after the changes it holds.
class SavingStore : public MemoryStore {
 public:
  explicit SavingStore(std::vector<std::string>& calls) : calls_(calls) {}

 protected:
  void Put(const std::string& key, int32_t value) override {
    calls_.push_back(key);
    MemoryStore::Put(key, value);
    Changed();
  }
  void Save() override { calls_.push_back("save"); }

 private:
  std::vector<std::string>& calls_;
};

class Buyer : public Component {
 public:
  GLOOP_COMPONENT(Buyer)
  void Update() override {
    if (world().time().frameCount != 2) return;
    world().store().SetInt("Gems", 70);
    world().store().SetInt("0u", 1);
  }
};

TEST(StoreDrainTest, WhatAFrameStoresIsSavedOnceAtItsEnd) {
  std::vector<std::string> calls;
  HeadlessPlatform platform(1.0f / 60.0f, std::make_unique<SavingStore>(calls));
  World world(platform, 1);
  world.scenes().Register(0, "Buys", [](World& w) { w.Create("Buyer").Add<Buyer>(); });
  world.LoadSceneNow(0);
  world.Frame();
  world.Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"Gems", "0u", "save"}));
  calls.clear();
  platform.store().SetInt("soundOn", 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"soundOn", "save"})) << "outside a frame a change is saved at once";
}

}  // namespace
}  // namespace gloop
