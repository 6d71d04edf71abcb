// The SDL backend's input, the app's comings and goings, and its desktop services, driven by
// events pushed into SDL's queue on the offscreen canvas.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/Refusal.h"
#include "platform/World.h"
#include "platform/sdl/AdPanel.h"
#include "platform/sdl/SceneDrawer.h"
#include "platform/sdl/SdlPlatform.h"

namespace gloop {
namespace {

// Counts how often the scene hears that the app leaves or returns.
class ForegroundProbe : public Component {
 public:
  GLOOP_COMPONENT(ForegroundProbe)
  void OnLeaveForeground() override { ++left; }
  void OnReturnForeground() override { ++returned; }
  // Running totals that nothing here resets, so a test's expected numbers climb from one step to
  // the next.
  int left = 0, returned = 0;
};

// The settings the tests start from. The fixed step of 1/60 s makes time a matter of counting
// frames: 60 calls of Frame are one second, however fast the machine runs.
SdlOptions Offscreen() {
  SdlOptions o;
  o.windowed = false;
  o.audio = false;
  o.memoryStore = true;
  o.fixedFrameSeconds = 1.0f / 60;
  return o;
}

// The order of the members matters: world is built on platform, so platform is declared first and
// is destroyed last. The probe belongs to the scene made in the constructor, and the fixture only
// borrows the pointer.
class SdlPlatformTest : public ::testing::Test {
 protected:
  SdlPlatformTest() : platform(Offscreen()), world(platform) {
    world.BeginBuild();
    probe = &world.Create("Probe").Add<ForegroundProbe>();
    world.EndBuild();
    world.Frame();
    // Whatever SDL queued while starting up is dropped, so that a test counts just the events it
    // pushes itself.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  // SDL_PushEvent runs the event filter and the event watches before it returns, which is why a
  // test can look at the probe straight after this call, without running a frame.
  static void PushWindow(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
  }
  // Motion and button events keep their fields in different members of the SDL_Event union, so the
  // type decides which one is filled. A motion carries the left button in its state, as a drag
  // does.
  static void PushMouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.state = SDL_BUTTON_LMASK;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
  }
  // SDL gives finger positions as fractions of the window from 0 to 1 with y down, not in pixels.
  // The default device is an ordinary one, distinct from SDL_MOUSE_TOUCHID.
  static void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  }
  // Runs a whole frame before counting, so two calls in a row look at two successive frames.
  int Touches() {
    world.Frame();
    return world.input().touchCount();
  }

  SdlPlatform platform;
  World world;
  ForegroundProbe* probe = nullptr;
};

TEST_F(SdlPlatformTest, LeavingTheForegroundReachesTheSceneBeforeTheEventReturns) {
  PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_EQ(probe->left, 1) << "the scene must have stored before SDL_PushEvent returned";
  PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_EQ(probe->left, 1) << "already away: told once";
  PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_EQ(probe->returned, 1);

  // The same event is pushed again with only its type changed. The scene was brought back above,
  // so this departure counts as a new one.
  SDL_Event e{};
  e.type = SDL_APP_WILLENTERBACKGROUND;
  SDL_PushEvent(&e);
  EXPECT_EQ(probe->left, 2);
  e.type = SDL_APP_DIDENTERFOREGROUND;
  SDL_PushEvent(&e);
  EXPECT_EQ(probe->returned, 2);

  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  EXPECT_EQ(probe->left, 3);
  EXPECT_TRUE(platform.quitRequested());
}

// A second loss of focus is not passed on, but a quit is: the first departure makes left 1 and the
// quit makes it 2.
TEST_F(SdlPlatformTest, QuittingStoresEvenWhenTheFocusWasAlreadyLost) {
  PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  EXPECT_EQ(probe->left, 2);
}

// A mouse pixel is reported at its centre and turned over in a view 960 high: row 900 becomes 960
// - 900.5 = 59.5, and row 200 becomes 759.5.
TEST_F(SdlPlatformTest, MouseIsTouchZeroInViewPixelsWithYUp) {
  PushMouse(SDL_MOUSEBUTTONDOWN, 100, 900);
  ASSERT_EQ(Touches(), 1);
  const Touch& t = world.input().GetTouch(0);
  EXPECT_EQ(t.fingerId, 0);
  EXPECT_NEAR(t.position.x, 100.5f, 0.01f);
  EXPECT_NEAR(t.position.y, 960 - 900.5f, 0.01f);
  PushMouse(SDL_MOUSEMOTION, 300, 200);
  ASSERT_EQ(Touches(), 1);
  EXPECT_NEAR(world.input().GetTouch(0).position.y, 759.5f, 0.01f);
  EXPECT_EQ(Touches(), 1) << "a held button stays down";
  PushMouse(SDL_MOUSEBUTTONUP, 300, 200);
  EXPECT_EQ(Touches(), 0);
}

TEST_F(SdlPlatformTest, InjectedTouchesArriveAsAPlayersAtTheirViewPoints) {
  // View points go in with y up; they come back at the centre of the pixel they fall in.
  using Phase = SdlPlatform::TouchPhase;
  // A height of 60 falls in window row 960 - 60 = 900, whose centre is 59.5 when turned back to y
  // up. The half pixel is the cost of going through whole window pixels.
  platform.InjectTouch(Phase::Down, {100, 60});
  ASSERT_EQ(Touches(), 1);
  EXPECT_NEAR(world.input().GetTouch(0).position.x, 100.5f, 0.01f);
  EXPECT_NEAR(world.input().GetTouch(0).position.y, 59.5f, 0.01f);
  platform.InjectTouch(Phase::Move, {300, 760});
  ASSERT_EQ(Touches(), 1);
  EXPECT_NEAR(world.input().GetTouch(0).position.x, 300.5f, 0.01f);
  EXPECT_NEAR(world.input().GetTouch(0).position.y, 759.5f, 0.01f);
  platform.InjectTouch(Phase::Up, {});
  EXPECT_EQ(Touches(), 0);
}

TEST_F(SdlPlatformTest, ATapWithinOneFrameIsSeenInThatFrameOnly) {
  // Both events are waiting before the frame runs. If the release simply cancelled the press, the
  // tap would be lost.
  PushMouse(SDL_MOUSEBUTTONDOWN, 270, 480);
  PushMouse(SDL_MOUSEBUTTONUP, 270, 480);
  EXPECT_EQ(Touches(), 1);
  EXPECT_EQ(Touches(), 0);

  PushFinger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
  PushFinger(SDL_FINGERUP, 5, 0.5f, 0.5f);
  EXPECT_EQ(Touches(), 1);
  EXPECT_EQ(Touches(), 0);
}

TEST_F(SdlPlatformTest, FingersAreCountedOnceAndInTheOrderTheyWentDown) {
  // In a view of 540 by 960 this lands at x = 0.25 * 540 = 135 and y = (1 - 0.75) * 960 = 240.
  // Fingers get no half pixel added, unlike the mouse.
  PushFinger(SDL_FINGERDOWN, 11, 0.25f, 0.75f);
  // What SDL would echo of a finger as the mouse, and of the mouse as a finger.
  PushMouse(SDL_MOUSEBUTTONDOWN, 135, 720, SDL_TOUCH_MOUSEID);
  // Placed far from the real finger, so that counting it would show as a second touch.
  PushFinger(SDL_FINGERDOWN, 1, 0.9f, 0.1f, SDL_MOUSE_TOUCHID);
  ASSERT_EQ(Touches(), 1);
  EXPECT_NEAR(world.input().GetTouch(0).position.x, 135, 0.01f);
  EXPECT_NEAR(world.input().GetTouch(0).position.y, 240, 0.01f);

  PushFinger(SDL_FINGERDOWN, 12, 0.5f, 0.5f);
  ASSERT_EQ(Touches(), 2);
  // SDL's ids 11 and 12 come out as 0 and 1.
  EXPECT_EQ(world.input().GetTouch(0).fingerId, 0);
  EXPECT_EQ(world.input().GetTouch(1).fingerId, 1);
  PushFinger(SDL_FINGERUP, 11, 0.25f, 0.75f);
  ASSERT_EQ(Touches(), 1);
  // The index into the touches is not the finger's id: once the first finger lifts, the second
  // moves to index 0 but is still finger 1.
  EXPECT_EQ(world.input().GetTouch(0).fingerId, 1) << "the second finger keeps its id";
  EXPECT_NEAR(world.input().GetTouch(0).position.y, 480, 0.01f);
}

TEST_F(SdlPlatformTest, LosingTheFocusLiftsTheHeldButton) {
  PushMouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  ASSERT_EQ(Touches(), 1);
  // No button release is pushed, so the touch can end only because of the lost focus.
  PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_EQ(Touches(), 0);
}

// The simulated video: closed with its corner control before 5 s it is skipped, after them
// finished; the answer comes once, at the start of the next frame; while it shows the game sees
// no touches.
TEST_F(SdlPlatformTest, TheSimulatedVideoClosesSkippedBeforeItsEndAndFinishedAfter) {
  const float w = platform.ScreenSize().x, h = platform.ScreenSize().y;
  const SDL_FRect c = platform.adPanel().CloseRect(w, h);
  // The control's centre is taken from view to window coordinates, so the click can travel through
  // the event queue as a player's would.
  const Vec2 close = platform.ViewToWindow({c.x + c.w / 2, c.y + c.h / 2});
  const Vec2 middle = platform.ViewToWindow({w / 2, h / 2});
  // Press and release are queued together, so one frame handles the whole click.
  auto click = [&](Vec2 at) {
    PushMouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(at.x), static_cast<int>(at.y));
    PushMouse(SDL_MOUSEBUTTONUP, static_cast<int>(at.x), static_cast<int>(at.y));
  };
  // 60 frames are 1 s, well short of the end; 5 * 60 + 2 = 302 frames are just over 5 s, with two
  // to spare for rounding. The second round also shows that a video is ready again once the first
  // has been answered.
  for (const auto& [frames, expected] : {std::pair{60, AdResult::Skipped}, std::pair{5 * 60 + 2, AdResult::Finished}}) {
    SCOPED_TRACE(frames);
    ASSERT_TRUE(platform.IsAdReady("rewardedVideo"));
    std::vector<AdResult> results;
    // The callback holds results by reference, so the answer has to arrive before this round of
    // the loop ends.
    platform.ShowAd("rewardedVideo", [&](AdResult r) { results.push_back(r); });
    EXPECT_FALSE(platform.IsAdReady("rewardedVideo")) << "one video at a time";
    for (int i = 0; i < frames; ++i) world.Frame();
    // A click beside the close control does nothing, and the game does not see it.
    PushMouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(middle.x), static_cast<int>(middle.y));
    EXPECT_EQ(Touches(), 0);
    PushMouse(SDL_MOUSEBUTTONUP, static_cast<int>(middle.x), static_cast<int>(middle.y));
    // Lets the release be handled before the real click. In the longer round the video is already
    // past its end here, and still it stays up until it is closed.
    world.Frame();
    EXPECT_TRUE(platform.adPanel().showing());
    click(close);
    world.Frame();
    EXPECT_FALSE(platform.adPanel().showing());
    EXPECT_TRUE(results.empty()) << "answered at the start of the next frame";
    world.Frame();
    // The frame before this one delivers the answer; this one would bring out a second answer if
    // there were one.
    world.Frame();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], expected);
  }
}

TEST(SdlAdsTest, WithoutAdsNoVideoIsEverReady) {
  SdlOptions o = Offscreen();
  o.ads = false;
  SdlPlatform p(o);
  EXPECT_FALSE(p.IsAdReady("rewardedVideo"));
  std::vector<AdResult> results;
  // The answer comes inside the call itself: there is no World here, and no frame is run.
  p.ShowAd("rewardedVideo", [&](AdResult r) { results.push_back(r); });
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], AdResult::Failed);
  EXPECT_FALSE(p.adPanel().showing());
}

TEST(SdlAudioTest, TheDeviceOpensOnlyOnceTheFirstFrameIsOnScreen) {
  SdlOptions o = Offscreen();
  o.audio = true;  // SDL's dummy driver
  SdlPlatform p(o);
  World world(p);
  world.scenes().sounds().Add("beep", {.seconds = 0.05, .parts = {{.length = 0.05, .from = 440, .to = 440}}});
  world.scenes().Register(0, "Quiet", [](World&) {});
  ASSERT_TRUE(world.LoadSceneNow(0));
  // SDL_WasInit returns the subsystems among those asked for that are running, so 0 means audio is
  // not up. That state belongs to the whole process, not to this platform.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "no sound server is asked before the first frame";
  p.mixer().PlayOneShot({"beep"}, "p", 1, 1);
  EXPECT_EQ(p.mixer().voiceCount(), 1u) << "a cue before the device opens waits for it";
  world.Frame();
  EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

// A window shows the first scene's background, bands and all, before the scene's first frame
// is drawn: the driver's first picture may take a while, and the window is not left empty.
TEST(SdlWindowTest, TheFirstScenesBackgroundIsShownAsSoonAsTheSceneIsBuilt) {
  SdlOptions o = Offscreen();
  o.windowed = true;
  o.fitDisplay = false;
  // A 540 by 960 view scaled to 400 high is 225 wide, which leaves 87.5 pixels on each side.
  o.width = 400;  // wider than the portrait view: bands at the sides
  o.height = 400;
  // SDL's software renderer on the window's own pixels, which then hold what it presented.
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
  SdlPlatform p(o);
  // Reset before the skip below, so that leaving early does not pass the hints on to later tests.
  SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
  SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  if (!p.ok() || !p.window()) GTEST_SKIP() << "no offscreen window: " << p.error();
  World world(p);
  const Color sky{0.2f, 0.4f, 0.6f, 1};
  world.scenes().Register(0, "Sky", [sky](World& w) {
    auto& cam = w.Create("Camera").Add<Camera>();
    cam.clearColor = sky;
  });
  // No frame is run in this test, so the pixels read below can come only from the background shown
  // while loading.
  ASSERT_TRUE(world.LoadSceneNow(0));
  ASSERT_TRUE(p.backgroundShown());
  // The surface belongs to the window and must not be freed here.
  SDL_Surface* shown = SDL_GetWindowSurface(p.window());
  ASSERT_NE(shown, nullptr);
  // Rows are pitch bytes apart, which may be more than the width times 4. The fixed 4 bytes per
  // pixel are checked before the first call, but the coordinates are not checked.
  auto at = [shown](int x, int y) {
    Uint32 px = 0;
    SDL_LockSurface(shown);
    std::memcpy(&px, static_cast<const Uint8*>(shown->pixels) + y * shown->pitch + x * 4, 4);
    SDL_UnlockSurface(shown);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(px, shown->format, &r, &g, &b);
    return std::vector<int>{r, g, b};
  };
  // Rounds rather than cuts off, so a float just under a whole step does not lose one: the sky's
  // 0.2, 0.4 and 0.6 become 51, 102 and 153.
  auto eight = [](Color c) {
    return std::vector<int>{static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
                            static_cast<int>(std::lround(c.b * 255))};
  };
  ASSERT_EQ(shown->format->BytesPerPixel, 4);
  EXPECT_EQ(at(shown->w / 2, shown->h / 2), eight(sky));
  EXPECT_EQ(at(2, shown->h / 2), eight(SceneDrawer::kBorderColor));
  EXPECT_EQ(at(shown->w - 3, shown->h / 2), eight(SceneDrawer::kBorderColor));
}

// The prompt warms the next scene by name: a name no scene has is said, a known one is not.
TEST(SdlWindowTest, AWarmUpOfASceneNobodyRegisteredSaysSo) {
  SdlPlatform p(Offscreen());
  if (!p.ok()) GTEST_SKIP() << "no offscreen window: " << p.error();
  World world(p);
  world.scenes().Register(0, "Sky", [](World& w) { w.Create("Camera").Add<Camera>(); });
  ASSERT_TRUE(world.LoadSceneNow(0));
  std::vector<std::string> heard;
  // Declared after heard, which it writes to, and so destroyed before it.
  RefusalListener listener([&](const std::string& what) { heard.push_back(what); });
  p.WarmUpShaders("Sky");
  p.WarmUpShaders("Nowhere");
  // Comparing the whole list also proves that the call for "Sky" said nothing.
  EXPECT_EQ(heard, (std::vector<std::string>{"warming up the scene \"Nowhere\", which no builder is registered under"}));
}

TEST(SdlStoreTest, DataDirWinsAndTheStoreWritesThrough) {
  // The process id keeps test runs going on at the same time out of each other's directory.
  // Anything left there under the same id is removed before the start.
  auto dir = std::filesystem::temp_directory_path() / ("gloop-sdl-store-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  {
    // This platform is gone before the next one is built, so the 12 read back below must come from
    // the disk and not from shared memory.
    SdlOptions o = Offscreen();
    o.memoryStore = false;
    o.dataDir = dir.string();
    SdlPlatform p(o);
    p.store().SetInt("HS", 12);
  }
  SdlOptions o = Offscreen();
  o.memoryStore = false;
  o.dataDir = dir.string();
  SdlPlatform again(o);
  // Expectations rather than assertions, so the directory is still removed at the end when one of
  // them fails.
  EXPECT_EQ(again.store().GetInt("HS"), 12);
  EXPECT_TRUE(std::filesystem::exists(dir / "store.txt"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace gloop
