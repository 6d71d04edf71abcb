#include "app/bot/ChaosPolicy.h"

#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "app/bot/BotPolicy.h"
#include "app/bot/BotSight.h"
#include "app/bot/HumanPolicy.h"
#include "frontend/PauseMenu.h"
#include "game/rewards/DeathMenu.h"
#include "game/rewards/GemCounter.h"
#include "game/score/ScoreTracker.h"
#include "game/slime/DeathReset.h"
#include "game/slime/SlimeControl.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "platform/headless/HeadlessPlatform.h"
#include "scenes/Scenes.h"
#include "shop/ShopControl.h"
#include "shop/ShopItem.h"

namespace gloop::bot {

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Chances in each frame of play (at 60 frames a second, about once in 25 to 50 seconds).
constexpr float kBackgroundChance = 1.0f / 1500, kShopChance = 1.0f / 2000, kPauseChance = 1.0f / 1500,
                kStallChance = 1.0f / 2500, kBuyChance = 1.0f / 20;
constexpr float kHintRestlessness = 25;
constexpr float kCarefulShare = 0.4f, kHumanShare = 0.3f;
// A phone may kill an app as soon as it is out of sight.
constexpr float kKilledAwayChance = 0.4f;
// Frames as long as a stalled phone's: the window's clamp, and twice it.
constexpr float kStalls[] = {0.1f, 0.25f, 0.5f};

constexpr const char* kShop = "ShopButton/Shop";
constexpr const char* kPause = "PauseMenu/PauseButton";
constexpr const char* kResume = "PauseMenu/PauseMenuUI/Card/ResumeButton";
constexpr const char* kBuyYes = "WindowOverlayer/PurchaseWindow/Panel/Yes";
constexpr const char* kBuyNo = "WindowOverlayer/PurchaseWindow/Panel/No";
constexpr const char* kBack = "BackButton/Back";

class Life {
 public:
  explicit Life(const ChaosLifeSetup& setup)
      : setup_(setup), rng_(setup.seed), platform_(kFrame, OpenStore(setup)), world_(platform_, setup.seed) {
    RegisterGameScenes(world_.scenes());
    // Some lives play carefully and climb to the milestones, some as a person plays; the others
    // flail and die, and meet the death menu's offer.
    const float pick = rng_.Value();
    const PolicyKind kind = pick < kCarefulShare                 ? PolicyKind::careful
                            : pick < kCarefulShare + kHumanShare ? PolicyKind::human
                                                                 : PolicyKind::random;
    policy_ = MakePolicy(kind, setup.seed ^ 0x9e3779b9u, HumanTraits{});
  }

  [[noreturn]] void Play() {
    world_.LoadSceneNow(kLogoScene);
    for (;;) {
      if (frame_ >= setup_.killFrame) Die();
      Step();
      ++frame_;
    }
  }

 private:
  std::unique_ptr<Store> OpenStore(const ChaosLifeSetup& setup) {
    const int fd = setup.logFd;
    auto store = std::make_unique<FileStore>(setup.dataDir, [fd](const std::string& line) { Write(fd, "l\t" + line); });
    store->OnCommit([fd](const std::map<std::string, int32_t>& values) {
      std::string line = "c";
      for (const auto& [key, value] : values) line += "\t" + key + "=" + std::to_string(value);
      Write(fd, line);
    });
    return store;
  }

  static void Write(int fd, std::string line) {
    line += '\n';
    // One write a line: lines from the writer thread and the game never interleave, and a kill
    // keeps every line written before it.
    if (::write(fd, line.data(), line.size()) < 0) return;
  }
  void Say(const std::string& line) { Write(setup_.logFd, line); }
  void Did(const std::string& what) { Say("a\t" + what + " (frame " + std::to_string(frame_) + ")"); }

  [[noreturn]] static void Die() {
    ::kill(::getpid(), SIGKILL);
    for (;;) ::pause();
  }

  bool Chance(float p) { return rng_.Value() < p; }
  int Frames(int lo, int hi) { return rng_.RangeInclusive(lo, hi); }

  // Presses the control at `path` as a finger does, if it is there to press.
  bool Press(const char* path) {
    const ControlSight c = SeeControl(world_, path);
    if (!c.shown) return false;
    press_.Tap(c.centre, kPressFrames);
    return true;
  }

  PauseMenu* Pause() {
    GameObject* o = world_.Find("PauseMenu");
    return o ? o->Get<PauseMenu>() : nullptr;
  }

  void LeaveAndComeBack(int scene, bool offerUp = false) {
    Did(offerUp ? "left for the background with the offer up" : "left for the background");
    world_.NotifyForeground(true);
    if (scene == kGameScene && ScoreTracker::instance)
      Say("over\t" + std::to_string(ScoreTracker::instance->TotalScore));
    if (Chance(kKilledAwayChance)) Die();
    world_.NotifyForeground(false);
    resumeIn_ = Frames(5, 120);
  }

  // An affordable colour not bought yet, pressed, if it is on screen.
  void Buy() {
    const ShopControl* shop = ShopControl::instance;
    if (!shop || shop->items.empty()) return;
    const Vec2 screen = platform_.ScreenSize();
    const size_t offset = static_cast<size_t>(rng_.RangeExclusive(0, static_cast<int32_t>(shop->items.size())));
    for (size_t n = 0; n < shop->items.size(); ++n) {
      const ShopItem* item = shop->items[(n + offset) % shop->items.size()];
      if (!item->isLocked() || item->getPrice() > GemCounter::GetGems()) continue;
      const ControlSight c = SeeControl(world_, item->gameObject().Path().c_str());
      if (!c.shown || c.centre.x < 0 || c.centre.y < 0 || c.centre.x > screen.x || c.centre.y > screen.y) continue;
      press_.Tap(c.centre, kPressFrames);
      Did("asked for colour " + std::to_string(item->itemIndex));
      return;
    }
  }

  void PlayGame(const Sight& s, Finger& finger, bool& onScreen) {
    PauseMenu* pause = Pause();
    if (pause && pause->isOpen()) {
      if (--resumeIn_ <= 0 && Press(kResume)) Did("resumed");
      return;
    }
    if (s.offerYes.shown && s.offerNo.shown) {
      if (offerIn_ < 0) offerIn_ = Frames(0, 90);
      if (--offerIn_ > 0) return;
      offerIn_ = -1;
      if (Chance(0.2f)) LeaveAndComeBack(kGameScene, true);
      const bool take = Chance(0.6f);
      if (take) platform_.SetAdResult(Chance(0.85f) ? AdResult::Finished : AdResult::Skipped);
      if (Press(take ? s.offerYes.centre : s.offerNo.centre)) Did(take ? "took the offer" : "turned the offer down");
      return;
    }
    if (shopIn_ > 0 && --shopIn_ == 0 && Press(kShop)) {
      Did("opened the shop while gems flew in");
      return;
    }
    // The tap hint is where a new player most often looks away.
    const float restless = s.tapHint ? kHintRestlessness : 1.0f;
    if (Chance(kBackgroundChance * restless)) return LeaveAndComeBack(kGameScene);
    if (Chance(kShopChance) && Press(kShop)) return Did("opened the shop");
    if (Chance(kPauseChance * restless) && Press(kPause)) {
      resumeIn_ = Frames(10, 200);
      return Did("paused");
    }
    if (Chance(kStallChance)) Stall(Frames(1, 6));
    finger = policy_->Play(s);
    onScreen = false;
  }

  bool Press(Vec2 centre) {
    press_.Tap(centre, kPressFrames);
    return true;
  }

  void PlayShop() {
    if (SeeControl(world_, kBuyYes).shown) {
      if (answerIn_ < 0) answerIn_ = Frames(5, 40);
      if (--answerIn_ > 0) return;
      answerIn_ = -1;
      const bool yes = Chance(0.85f);
      if (Press(yes ? kBuyYes : kBuyNo)) Did(yes ? "bought it" : "did not buy it");
      return;
    }
    if (backIn_ < 0) backIn_ = Frames(30, 400);
    if (--backIn_ <= 0) {
      backIn_ = -1;
      if (Press(kBack)) Did("went back from the shop");
      return;
    }
    if (Chance(kBackgroundChance)) return LeaveAndComeBack(kShopScene);
    if (Chance(kBuyChance)) Buy();
  }

  void Stall(int frames) {
    stallDt_ = kStalls[rng_.RangeExclusive(0, 3)];
    stallFrames_ = frames;
    Did("stalled " + std::to_string(frames) + " frames of " + std::to_string(stallDt_) + " s");
  }

  void Step() {
    const int scene = world_.activeScene();
    const Sight s = eyes_.Look(world_);
    Finger finger;
    bool onScreen = true;
    if (!press_.done()) {
      finger = press_.Next();
    } else if (scene == kEntryPromptScene && s.promptYes.shown) {
      Press(s.promptYes.centre);
      finger = press_.Next();
    } else if (scene == kGameScene) {
      PlayGame(s, finger, onScreen);
      if (!press_.done()) finger = press_.Next(), onScreen = true;
    } else if (scene == kShopScene) {
      PlayShop();
      if (!press_.done()) finger = press_.Next();
    }
    if (finger.down)
      platform_.TouchDown(onScreen ? finger.at : ToScreen(world_, finger.at));
    else
      platform_.TouchUp();

    const float dt = stallFrames_-- > 0 ? stallDt_ : kFrame;
    platform_.SetFrameDuration(dt);
    const int32_t gemsBefore = platform_.store().GetInt(GemCounter::gems, 0);
    if (scene == kGameScene && ScoreTracker::instance) score_ = ScoreTracker::instance->TotalScore;
    world_.Frame();
    AfterFrame(scene, gemsBefore, dt);
  }

  void AfterFrame(int scene, int32_t gemsBefore, float dt) {
    bool videoPaid = false;
    for (const RecordedEvent& e : platform_.events()) {
      if (e.kind == "ad" && e.text == "result" && e.detail == AdResultName(AdResult::Finished)) videoPaid = true;
      // A scene left from the game scene, for the next run or the shop: that run is over, and
      // the scene load has saved what it stored on the way out.
      if (e.kind == "scene" && scene == kGameScene) Say("over\t" + std::to_string(score_));
    }
    platform_.ClearEvents();
    if (videoPaid && DeathMenu::instance) {
      platform_.store().Flush();
      Say("video\t" + std::to_string(DeathMenu::instance->adReward) + "\t" + std::to_string(gemsBefore));
      if (Chance(0.35f)) shopIn_ = Frames(1, 70);
      if (Chance(0.35f)) Stall(Frames(5, 40));
    }
    WatchForStuck(dt);
  }

  // The slime held still outside the pause, alive: only the tutorial may do that, and only
  // until the next tap.
  void WatchForStuck(float dt) {
    const SlimeControl* slime = SlimeControl::instance;
    GameObject* fall = world_.activeScene() == kGameScene ? world_.Find("DeathReset") : nullptr;
    const DeathReset* death = fall ? fall->Get<DeathReset>() : nullptr;
    const PauseMenu* pause = Pause();
    const bool held =
        slime && death && !slime->isInteractive && !slime->death && !death->isDead && !(pause && pause->isOpen());
    heldFor_ = held ? heldFor_ + dt : 0;
    if (!held) stuckSaid_ = false;
    if (heldFor_ > 5.0 && !stuckSaid_) {
      stuckSaid_ = true;
      Say("stuck\t" + std::to_string(heldFor_));
      shopIn_ = 1;  // the way out a player finds: the shop and back
    }
  }

  ChaosLifeSetup setup_;
  Random rng_;
  HeadlessPlatform platform_;
  World world_;
  std::unique_ptr<Policy> policy_;
  Eyes eyes_;
  Gesture press_;
  int64_t frame_ = 0;
  int32_t score_ = 0;
  int offerIn_ = -1, answerIn_ = -1, backIn_ = -1, resumeIn_ = 0, shopIn_ = 0;
  int stallFrames_ = 0;
  float stallDt_ = kFrame;
  double heldFor_ = 0;
  bool stuckSaid_ = false;
};

}  // namespace

void LiveAndDie(const ChaosLifeSetup& setup) {
  // The game and the store's writer share one core, as on a busy phone: the writer may run
  // between any two of the game's steps.
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(static_cast<int>(setup.seed % static_cast<uint32_t>(std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN)))), &one);
  ::sched_setaffinity(0, sizeof one, &one);
  Life life(setup);
  life.Play();
}

}  // namespace gloop::bot
