// The shop: the paying animation's emission by price, the catalogue's answers to touches, the
// stored keys holding any value a player could write, and whole purchases played by script.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "SimRun.h"
#include "game/rewards/GemCounter.h"
#include "platform/GameObject.h"
#include "platform/Store.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "platform/headless/HeadlessPlatform.h"
#include "scenes/Scenes.h"
#include "shop/PurchaseWindowScript.h"
#include "shop/ShopControl.h"
#include "shop/ShopEffects.h"
#include "shop/ShopItem.h"
#include "shop/ShopPriceText.h"
#include "sim/SimRunner.h"
#include "sim/SimScript.h"

namespace gloop {
namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// The shop scene on the headless backend, on a store prepared by the test.
struct Shop {
  explicit Shop(std::vector<std::pair<std::string, int32_t>> stored = {}) : world(platform, 5) {
    for (const auto& [k, v] : stored) platform.store().SetInt(k, v);
    RegisterGameScenes(world.scenes());
    EXPECT_TRUE(world.LoadSceneNow(kShopScene));
    world.Frame();
  }
  ShopControl& shop() { return *ShopControl::instance; }
  ShopItem& item(int i) { return *shop().items.at(static_cast<size_t>(i)); }
  int32_t stored(const std::string& key, int32_t absent = -999) { return platform.store().GetInt(key, absent); }
  size_t sounds(const std::string& clip) const {
    size_t n = 0;
    for (const auto& e : platform.EventsOf("sound")) n += e.clip == clip;
    return n;
  }
  bool anyInteractable() {
    for (ShopItem* i : shop().items)
      if (i->button->interactable) return true;
    return false;
  }
  void Frames(int n) {
    for (int k = 0; k < n; ++k) world.Frame();
  }

  HeadlessPlatform platform;
  World world;
};

// Large prices are paid by fewer gems, each worth a twentieth of what remains; the pauses add up
// to a few seconds at most. Each row pays a real purchase to its end.
TEST(ShopPayment, EmissionByPrice) {
  struct Row {
    int price, gems, firstWorth;
    float pauses;
  } rows[] = {
      {1, 1, 1, 0.05f},    {10, 10, 1, 0.5f},    {50, 50, 1, 2.5f},      {83, 83, 1, 3.757f},
      {84, 81, 4, 3.696f}, {100, 86, 5, 3.847f}, {250, 104, 12, 4.387f}, {1000, 131, 50, 5.197f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("price " + std::to_string(r.price));
    Shop s({{"Gems", 5000}});
    ShopItem& item = s.item(24);
    item.Price = r.price;
    item.pricetext->setPrice(r.price);
    ShopControl::UnlockAtIndex(24);
    EXPECT_EQ(s.stored("Gems"), 5000 - r.price) << "stored at the confirmation";
    EXPECT_EQ(s.stored("24u"), 1);
    ShopEffects& fx = *ShopEffects::instance;
    ASSERT_TRUE([&] {
      for (int k = 0; k < 600 && fx.gemsLanded < fx.gemsSent + (fx.worthSent < r.price); ++k) s.world.Frame();
      return fx.worthSent == r.price && fx.gemsLanded == fx.gemsSent;
    }());
    EXPECT_EQ(fx.gemsSent, r.gems);
    EXPECT_EQ(fx.firstWorth, r.firstWorth);
    EXPECT_NEAR(fx.pauseSum, r.pauses, 0.002f);
    // Both labels end where the store is: the wallet at the lowered count, the item unlocked
    // and chosen, its price label gone, every item touchable again.
    EXPECT_EQ(GemCounter::GetGems(), 5000 - r.price);
    EXPECT_EQ(item.Price, 0);
    EXPECT_EQ(item.pricetext, nullptr);
    EXPECT_TRUE(item.spriteGraphic->activeSelf());
    EXPECT_EQ(s.shop().selectedIndex, 24);
    EXPECT_EQ(s.stored("Color"), 24);
    EXPECT_EQ(s.sounds("itemUnlockSound"), 1u);
    EXPECT_EQ(s.sounds("gemPopSound"), static_cast<size_t>(r.gems));
    EXPECT_EQ(s.platform.EventsOf("vibrate").size(), static_cast<size_t>(r.gems));
    ASSERT_EQ(s.platform.EventsOf("log").size(), 1u);
    EXPECT_EQ(s.platform.EventsOf("log")[0].text, "PRICE: " + std::to_string(r.price));
    EXPECT_TRUE(s.item(0).button->interactable);
    s.Frames(60);
    EXPECT_EQ(s.world.Find("UnlockBurst"), nullptr) << "the burst goes when it has played";
  }
}

// A fresh shop with 700 gems: colour 0 owned and chosen, the 700-gem colour affordable at exactly
// its price, the dearer ones red; touches answer by state.
TEST(ShopCatalogue, TouchesAnswerByTheItemsState) {
  Shop s({{"Gems", 700}, {"3u", 1}});
  ASSERT_EQ(s.shop().items.size(), 25u);
  EXPECT_EQ(s.shop().shopitems_count, 25.0f);
  for (int i = 0; i < 25; ++i) EXPECT_EQ(s.item(i).itemIndex, i);
  EXPECT_EQ(s.sounds("colorSelectSound"), 1u) << "the shop opens with cue 0";
  EXPECT_TRUE(s.item(0).selectedgraphic->activeSelf());
  EXPECT_EQ(s.item(0).gameObject().children().front(), s.item(0).selectedgraphic) << "the marker lies beneath";
  EXPECT_EQ(s.item(3).pricetext, nullptr);
  ASSERT_EQ(s.item(7).Price, 700);
  EXPECT_EQ(s.item(7).pricetext->textLabel->text, "700");
  EXPECT_EQ(s.item(7).pricetext->textLabel->color, s.item(7).pricetext->normalColor) << "equal is affordable";
  EXPECT_EQ(s.item(8).pricetext->textLabel->color, s.item(8).pricetext->redColor);
  EXPECT_FALSE(s.item(8).spriteGraphic->activeSelf());

  s.item(0).Click();  // the chosen one again: silent
  EXPECT_EQ(s.sounds("colorSelectSound"), 1u);
  s.item(3).Click();  // another owned colour: chosen, stored, cue 0
  EXPECT_EQ(s.sounds("colorSelectSound"), 2u);
  EXPECT_EQ(s.stored("Color"), 3);
  EXPECT_TRUE(s.item(3).selectedgraphic->activeSelf());
  EXPECT_FALSE(s.item(0).selectedgraphic->activeSelf());
  s.item(8).Click();  // too dear: nothing
  EXPECT_FALSE(s.world.Find("WindowOverlayer/PurchaseWindow")->activeSelf());
  EXPECT_TRUE(s.anyInteractable());

  s.item(7).Click();  // affordable: the question, the items off
  GameObject& window = *s.world.Find("WindowOverlayer/PurchaseWindow");
  EXPECT_TRUE(window.activeSelf());
  EXPECT_EQ(window.Get<PurchaseWindowScript>()->gemAmountText->text, "700 Gems?");
  EXPECT_FALSE(s.anyInteractable());
  window.Get<PurchaseWindowScript>()->noSelect();
  EXPECT_FALSE(window.activeSelf());
  for (ShopItem* i : s.shop().items) EXPECT_TRUE(i->button->interactable);
  EXPECT_EQ(s.stored("Gems"), 700);
  EXPECT_EQ(s.stored("7u"), -999);
}

// A player can edit the store file: "Color", the item keys and the gems may hold any 32-bit
// value. A colour the shop does not sell shows colour 0 chosen and stays stored as it is; any
// item key but 0 is a bought colour, which a touch chooses.
TEST(StoredValues, AnyColourItemKeyOrGemCountIsDefined) {
  const int32_t values[] = {kMin, -1, 0, 1, 24, 25, kMax};
  for (int32_t v : values) {
    SCOPED_TRACE("stored value " + std::to_string(v));
    Shop s({{"Color", v}, {"5u", v}, {"0u", v}, {"Gems", v}});
    const bool sold = v >= 0 && v < 25;
    EXPECT_EQ(s.shop().selectedIndex, sold ? v : 0);
    EXPECT_TRUE(s.item(sold ? v : 0).selectedgraphic->activeSelf());
    EXPECT_EQ(s.stored("Color"), v) << "left as it is until the player chooses";
    EXPECT_EQ(s.item(0).unlocked, 1) << "colour 0 is free whatever its key";
    ShopItem& five = s.item(5);
    EXPECT_EQ(five.unlocked, v != 0 ? 1 : 0);
    EXPECT_EQ(five.pricetext == nullptr, v != 0);
    EXPECT_EQ(five.spriteGraphic->activeSelf(), v != 0);
    // The red state follows the balance at the limits too.
    EXPECT_EQ(s.item(24).pricetext->textLabel->color == s.item(24).pricetext->redColor, v < 2000);
    five.Click();
    if (v != 0) {
      EXPECT_EQ(s.stored("Color"), 5) << "an owned colour is chosen";
      EXPECT_FALSE(s.world.Find("WindowOverlayer/PurchaseWindow")->activeSelf());
    } else {
      EXPECT_EQ(s.stored("Color"), 0);
    }
  }
}

std::vector<std::string> Play(const std::string& text) { return PlaySimScript(text, RegisterGameScenes); }

// From the game into the shop, a colour bought and paid gem by gem, and back: what the labels,
// the store and the selection show.
TEST(ShopFlows, ABuyingTripFromTheGameAndBack) {
  auto d = Play(
      "seed 2\nstore Gems=730\nscene 2\n"
      "at 5 press Shop\nat 6 dump\n"
      "at 10 press Item7\nat 11 dump\n"
      "at 20 press Yes\nat 21 dump\n"
      "at 420 dump\n"
      "at 421 press Back\nat 422 dump\n"
      "run 422\n");
  ASSERT_EQ(d.size(), 5u);
  EXPECT_TRUE(Has(d[0], "\"scene\":3,")) << d[0];
  EXPECT_TRUE(Has(d[0],
                  "\"path\":\"Gems/GemLabel\",\"active\":true,\"position\":[0,0,0],\"scale\":[1,1,1],"
                  "\"components\":{\"UiRect\":{},\"UiLabel\":{\"text\":\"730\"}}"));
  EXPECT_TRUE(Has(d[1], "\"UiLabel\":{\"text\":\"700 Gems?\"}"));
  EXPECT_TRUE(Has(d[1], "\"itemIndex\":0,\"unlocked\":1,\"Price\":0,\"selected\":true,\"interactable\":false"));
  // Yes: stored at once, the label still full, the first gems on their way.
  EXPECT_TRUE(Has(d[2], "\"store\":{\"7u\":1,\"Gems\":30}")) << d[2];
  EXPECT_TRUE(Has(d[2], "\"kind\":\"log\",\"line\":\"PRICE: 700\"}"));
  EXPECT_TRUE(Has(d[2], "\"path\":\"PayingGem\""));
  // Paid: both labels at their final values, the colour chosen and stored, the items back on.
  EXPECT_TRUE(Has(d[3], "\"store\":{\"7u\":1,\"Color\":7,\"Gems\":30}")) << d[3];
  EXPECT_TRUE(Has(d[3], "\"UiLabel\":{\"text\":\"30\"}"));
  EXPECT_TRUE(Has(d[3], "\"itemIndex\":7,\"unlocked\":1,\"Price\":0,\"selected\":true,\"interactable\":true"));
  EXPECT_TRUE(Has(d[3], "\"itemIndex\":0,\"unlocked\":1,\"Price\":0,\"selected\":false,\"interactable\":true"));
  EXPECT_FALSE(Has(d[3], "Item7/Price"));
  EXPECT_FALSE(Has(d[3], "\"path\":\"PayingGem\""));
  EXPECT_TRUE(Has(d[3], "\"clip\":\"itemUnlockSound\""));
  EXPECT_TRUE(Has(d[4], "\"scene\":2,")) << "back in the game";
  EXPECT_TRUE(Has(d[4], "\"TotalGems\":30,"));
}

// The paying gems bend by the effects' own numbers: a purchase leaves the course that the next
// run lays out as it would have been.
TEST(ShopFlows, APurchaseLeavesTheCoursesNumbersAlone) {
  // One world at a time: the shop's parts reach each other through class-level pointers.
  const auto nextCourseNumber = [](bool buy) {
    Shop s({{"Gems", 730}});
    if (buy) {
      s.item(7).Click();
      s.world.Find("WindowOverlayer/PurchaseWindow")->Get<PurchaseWindowScript>()->yesSelect();
    }
    s.Frames(420);
    EXPECT_EQ(s.stored("7u", 0), buy ? 1 : 0);
    return s.world.random().Value();
  };
  EXPECT_EQ(nextCourseNumber(true), nextCourseNumber(false));
}

TEST(ShopFlows, CancellingChangesNothing) {
  auto d = Play(
      "store Gems=730\nstore Color=3\nstore 3u=1\nscene 3\n"
      "at 2 dump\nat 10 press Item7\nat 20 press No\nat 21 dump\nrun 21\n");
  ASSERT_EQ(d.size(), 2u);
  EXPECT_TRUE(Has(d[1], "\"store\":{\"3u\":1,\"Color\":3,\"Gems\":730}")) << d[1];
  EXPECT_FALSE(Has(d[1], "\"interactable\":false"));
  EXPECT_FALSE(Has(d[1], "\"path\":\"WindowOverlayer/PurchaseWindow\",\"active\":true"));
  EXPECT_TRUE(Has(d[1], "\"itemIndex\":3,\"unlocked\":1,\"Price\":350,\"selected\":true"));
  EXPECT_FALSE(Has(d[1], "\"kind\":\"log\""));
}

// Gems a run has shown but not stored go into the shop with the player.
TEST(ShopFlows, TheShopControlCarriesTheRunsGemsIntoTheShop) {
  HeadlessPlatform platform;
  platform.store().SetInt("Gems", 10);
  World world(platform, 3);
  RegisterGameScenes(world.scenes());
  ASSERT_TRUE(world.LoadSceneNow(kGameScene));
  world.Frame();
  for (int i = 0; i < 3; ++i) GemCounter::instance->Increment();
  ASSERT_TRUE(world.Find("ShopButton/Shop")->Get<UiButton>()->Press());
  world.Frame();
  EXPECT_EQ(world.activeScene(), kShopScene);
  EXPECT_EQ(platform.store().GetInt("Gems"), 13);
  EXPECT_EQ(GemCounter::GetGems(), 13);
  ASSERT_TRUE(world.Find("BackButton/Back")->Get<UiButton>()->Press());
  world.Frame();
  EXPECT_EQ(world.activeScene(), kGameScene);
}

// The back control answers the finger with its cue in the frame it is pressed, before the game
// scene comes.
TEST(ShopFlows, TheBackControlPlaysItsCueBeforeTheGameLoads) {
  Shop s;
  s.platform.ClearEvents();
  auto* back = s.world.Find("BackButton/Back")->Get<UiRect>();
  const UiRect::Rect r = back->ScreenRect(s.platform.ScreenSize());
  s.platform.TouchDown({r.x + r.w / 2, r.y + r.h / 2});
  s.world.Frame();
  EXPECT_EQ(s.sounds("backButtonSound"), 0u) << "the press is the lift";
  s.platform.TouchUp();
  s.world.Frame();
  const auto& events = s.platform.events();
  auto at = [&](const std::string& kind, const std::string& clip) {
    for (size_t i = 0; i < events.size(); ++i)
      if (events[i].kind == kind && events[i].clip == clip) return i;
    return events.size();
  };
  const size_t cue = at("sound", "backButtonSound"), load = at("scene", "");
  ASSERT_LT(cue, events.size());
  ASSERT_LT(load, events.size());
  EXPECT_LT(cue, load);
  EXPECT_EQ(events[cue].frame, events[load].frame);
  EXPECT_EQ(events[load].scene, kGameScene);
  EXPECT_EQ(s.sounds("backButtonSound"), 1u);
}

// Leaving while the gems still fly: the purchase was stored at the yes, so the next shop shows
// the colour owned and the gems paid once.
TEST(ShopFlows, LeavingMidPaymentKeepsThePurchasePaidOnce) {
  auto d = Play(
      "store Gems=1200\nscene 3\n"
      "at 10 press Item9\nat 12 press Yes\nat 30 press Back\nat 31 dump\n"
      "at 40 press Shop\nat 41 dump\nrun 41\n");
  ASSERT_EQ(d.size(), 2u);
  EXPECT_TRUE(Has(d[0], "\"scene\":2,"));
  EXPECT_TRUE(Has(d[0], "\"store\":{\"9u\":1,\"Gems\":150}")) << d[0];
  EXPECT_TRUE(Has(d[0], "\"TotalGems\":150,"));
  EXPECT_TRUE(Has(d[1], "\"scene\":3,"));
  EXPECT_TRUE(Has(d[1], "\"store\":{\"9u\":1,\"Gems\":150}")) << d[1];
  EXPECT_TRUE(Has(d[1], "\"itemIndex\":9,\"unlocked\":1,\"Price\":1050,\"selected\":false,\"interactable\":true"));
  EXPECT_FALSE(Has(d[1], "Item9/Price"));
  EXPECT_TRUE(Has(d[1], "\"UiLabel\":{\"text\":\"150\"}"));
}

}  // namespace
}  // namespace gloop
