// Animation tracks on interface elements: offset, size and scale blend between keys; the active
// flag and the picture step from key to key.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Animation.h"
#include "platform/GameObject.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "platform/headless/HeadlessPlatform.h"

namespace gloop {
namespace {

using P = AnimTrack::Property;

TEST(AnimationTracks, InterfaceTracksBlendAndActiveAndPictureStep) {
  auto controller = std::make_shared<AnimatorController>();
  // Matches the name given to the state below; the test never asks for a state itself, so playback
  // depends on this default.
  controller->defaultState = "Pulse";
  AnimState pulse;
  pulse.name = "Pulse";
  pulse.length = 1;
  // An empty path targets the animator's own object and "Badge" its child. Picture keys hold
  // indexes into the list that follows them: 0 is "gem", 1 is "gem_glow".
  pulse.tracks = {
      {"", P::UiOffset, {{0, {0, 0}}, {1, {100, -50}}}},
      {"", P::UiSize, {{0, {10, 10}}, {1, {30, 50}}}},
      {"", P::UiScale, {{0, {1, 1}}, {1, {2, 0}}}},
      {"", P::Alpha, {{0, {1}}, {1, {0}}}},
      {"Badge", P::Active, {{0, {0}}, {0.5f, {1}}, {0.75f, {0}}}},
      {"", P::Picture, {{0, {0}}, {0.5f, {1}}}, {Picture{"gem"}, Picture{"gem_glow"}}},
  };
  // This copies the state, so its tracks must be complete by now.
  controller->states = {pulse};

  // Quarter-second frames land exactly on the 0.5 and 0.75 keys, and binary floats hold these
  // times exactly, which suits the exact vector comparisons below.
  HeadlessPlatform platform(0.25f);
  World world(platform);
  world.BeginBuild();
  auto& icon = world.Create("GemIcon");
  auto& rect = icon.Add<UiRect>();
  auto& image = icon.Add<UiImage>();
  auto& badge = world.Create("Badge", &icon);
  // The controller is set before the build ends because the first row is checked before any frame
  // has run.
  icon.Add<Animator>().controller = controller;
  world.EndBuild();

  struct Expected {
    float time;
    Vec2 offset, size, scale;
    float alpha;
    bool badgeActive;
    const char* picture;
  };
  // Halfway between keys, size is 10 + (30 - 10) * 0.5 = 20 by 10 + (50 - 10) * 0.5 = 30. A
  // stepped key already counts at its own time.
  const Expected expected[] = {
      {0, {0, 0}, {10, 10}, {1, 1}, 1, false, "gem"},
      {0.25f, {25, -12.5f}, {15, 20}, {1.25f, 0.75f}, 0.75f, false, "gem"},
      {0.5f, {50, -25}, {20, 30}, {1.5f, 0.5f}, 0.5f, true, "gem_glow"},
      {0.75f, {75, -37.5f}, {25, 40}, {1.75f, 0.25f}, 0.25f, false, "gem_glow"},
      {1, {100, -50}, {30, 50}, {2, 0}, 0, false, "gem_glow"},
      {1.25f, {100, -50}, {30, 50}, {2, 0}, 0, false, "gem_glow"},  // the last key holds
  };
  for (const Expected& e : expected) {
    // The time only labels a row; each later row advances one frame, so rows must stay 0.25 s
    // apart and in order.
    if (e.time > 0) world.Frame();
    EXPECT_EQ(rect.offset, e.offset) << "at " << e.time << " s";
    EXPECT_EQ(rect.size, e.size) << "at " << e.time << " s";
    EXPECT_EQ(rect.scale, e.scale) << "at " << e.time << " s";
    EXPECT_FLOAT_EQ(image.color.a, e.alpha) << "at " << e.time << " s";
    EXPECT_EQ(badge.activeSelf(), e.badgeActive) << "at " << e.time << " s";
    EXPECT_EQ(image.picture.name, e.picture) << "at " << e.time << " s";
  }
}

}  // namespace
}  // namespace gloop
