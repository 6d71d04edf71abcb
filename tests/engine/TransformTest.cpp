// Transforms through the hierarchy, re-parenting, paths and spawning templates.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/GameObject.h"
#include "platform/Refusal.h"
#include "platform/World.h"
#include "platform/headless/HeadlessPlatform.h"

namespace gloop {
namespace {

// Checks how a world turns local placements into world ones and back. Each test builds a small
// chain of objects, sets local values or asks for a world position, then compares the result with
// figures worked out by hand. The same mapping is then checked through re-parenting and through
// spawning templates under a placed parent. Lookup by path and the refusal of parent loops are
// covered too, since both depend on the same parent links. Positions that pass through rotation or
// scaling are compared with a small tolerance.
void ExpectNear(Vec3 got, Vec3 want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

class TransformTest : public ::testing::Test {
 protected:
  // Declared before the world because members are built in declaration order and destroyed in
  // reverse, so the platform exists for as long as the world that was handed it.
  HeadlessPlatform platform;
  World world{platform};
};

// A child at local (1, 0, 0) under a parent, itself under a grandparent at (10, 0, 0).
TEST_F(TransformTest, WorldPositionThroughRotatedAndScaledParents) {
  struct Case {
    const char* name;
    Vec3 parentPos, parentEuler, parentScale;
    Vec3 childWorld;
  };
  // The expected points fix the order as scale, then rotate, then translate. For "turn and scale",
  // (1, 0, 0) doubles to (2, 0, 0), turns to (0, 2, 0), shifts by the parent to (1, 4, 0) and by
  // the grandparent to (11, 4, 0). "z then x" fixes the order of the angles: z takes the point to
  // (0, 1, 0) and x takes that to (0, 0, 1), whereas x first would leave it unmoved and end at
  // (10, 1, 0).
  const Case cases[] = {
      {"plain offset", {1, 2, 0}, {}, {1, 1, 1}, {12, 2, 0}},
      {"scale", {0, 0, 0}, {}, {2, 3, 1}, {12, 0, 0}},
      {"quarter turn about z", {0, 0, 0}, {0, 0, 90}, {1, 1, 1}, {10, 1, 0}},
      {"turn and scale", {1, 2, 0}, {0, 0, 90}, {2, 2, 1}, {11, 4, 0}},
      {"half turn and mirror", {0, 0, 0}, {0, 0, 180}, {-1, 1, 1}, {11, 0, 0}},
      {"quarter turn about y", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {10, 0, -1}},
      {"z then x", {0, 0, 0}, {90, 0, 90}, {1, 1, 1}, {10, 0, 1}},
  };
  for (const Case& c : cases) {
    auto& grand = world.Create("G");
    grand.localPosition = {10, 0, 0};
    auto& parent = world.Create("P", &grand);
    parent.localPosition = c.parentPos;
    parent.localEulerAngles = c.parentEuler;
    parent.localScale = c.parentScale;
    auto& child = world.Create("C", &parent);
    child.localPosition = {1, 0, 0};
    ExpectNear(child.position(), c.childWorld, c.name);

    // Setting the world position goes back through the same transforms.
    child.SetPosition({3, -4, 0.5f});
    ExpectNear(child.position(), {3, -4, 0.5f}, std::string(c.name) + ", set");
    // Mapping the stored local point through the parent shows that the local position itself was
    // rewritten, not just the value read back.
    ExpectNear(parent.TransformPoint(child.localPosition), {3, -4, 0.5f}, std::string(c.name) + ", local");
    world.Destroy(grand);
  }
}

TEST_F(TransformTest, ZeroScaleParentGivesNoNaN) {
  auto& parent = world.Create("P");
  parent.localScale = {0, 0, 0};
  auto& child = world.Create("C", &parent);
  // Undoing a scale of zero has no answer, so the request cannot be met; what matters is that no
  // infinity or NaN gets stored in the local position.
  child.SetPosition({1, 1, 0});
  EXPECT_TRUE(std::isfinite(child.localPosition.x) && std::isfinite(child.localPosition.y));
  ExpectNear(child.position(), {0, 0, 0}, "a collapsed parent draws everything at its origin");
}

TEST_F(TransformTest, SetParentKeepsTheWorldPositionWhenAsked) {
  auto& parent = world.Create("P");
  parent.localPosition = {5, 5, 0};
  parent.localEulerAngles = {0, 0, 90};
  parent.localScale = {2, 2, 2};
  auto& thing = world.Create("T");
  thing.localPosition = {1, 2, 0};

  thing.SetParent(&parent);
  ExpectNear(thing.position(), {1, 2, 0}, "kept");
  // World (1, 2, 0) less the parent's (5, 5, 0) is (-4, -3, 0); turned back by 90 degrees it is
  // (-3, 4, 0), and halved it is (-1.5, 2, 0).
  ExpectNear(thing.localPosition, {-1.5f, 2, 0}, "in the parent's space");
  EXPECT_EQ(thing.parent(), &parent);
  ASSERT_EQ(parent.children().size(), 1u);

  // Detaching with the world position kept also puts the local position back to (1, 2, 0), which
  // the next attachment starts from.
  thing.SetParent(nullptr);
  ExpectNear(thing.position(), {1, 2, 0}, "back at the root");
  EXPECT_TRUE(parent.children().empty());

  thing.SetParent(&parent, /*keepWorldPosition=*/false);
  ExpectNear(thing.localPosition, {1, 2, 0}, "local kept");
  // Local (1, 2, 0) doubles to (2, 4, 0), turns to (-4, 2, 0) and lands at (1, 7, 0) once the
  // parent's (5, 5, 0) is added.
  ExpectNear(thing.position(), {1, 7, 0}, "moved with the parent");

  // Declared ahead of the listener, whose lambda holds it by reference, so it is destroyed after
  // the listener.
  std::string heard;
  RefusalListener listener([&](const std::string& what) { heard = what; });
  parent.SetParent(&thing);  // a loop would lose both objects: refused
  EXPECT_EQ(parent.parent(), nullptr);
  EXPECT_EQ(heard, "moving P under P/T, which is itself or inside it");
}

TEST_F(TransformTest, FindFollowsPathsOfNames) {
  world.Create("Canvas");  // an empty namesake before the one holding the path
  auto& canvas = world.Create("Canvas");
  auto& gems = world.Create("Gems", &canvas);
  auto& icon = world.Create("Icon", &gems);
  auto& doomed = world.Create("Doomed", &canvas);

  struct Case {
    const char* path;
    GameObject* want;
  };
  // A path must start at a root and name each level in turn: "Canvas/Icon" fails because Icon sits
  // one level deeper, under Gems.
  const Case cases[] = {
      {"Canvas/Gems/Icon", &icon},        {"Canvas/Gems", &gems},
      {"Canvas/Icon", nullptr},           {"Gems", nullptr},  // not at the root
      {"Canvas/Gems/Icon/More", nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(world.Find(c.path), c.want) << c.path;
  // Searching from an object starts at its children, so its own name is left out of the path.
  EXPECT_EQ(canvas.Find("Gems/Icon"), &icon);
  EXPECT_EQ(icon.Path(), "Canvas/Gems/Icon");

  // Finding it first proves that the later null comes from the destruction and not from a wrong
  // path.
  EXPECT_EQ(world.Find("Canvas/Doomed"), &doomed);
  world.Destroy(doomed);
  EXPECT_EQ(world.Find("Canvas/Doomed"), nullptr) << "gone from the moment it is doomed";
}

// A template's references point into each new copy; the copy lands at the asked world point.
TEST_F(TransformTest, SpawnPlacesAFreshCopyUnderItsParent) {
  class Holder : public Component {
   public:
    GLOOP_COMPONENT(Holder)
    GameObject* glow = nullptr;
    bool awake = false;
    void Awake() override { awake = true; }
  };
  // Each call builds a new pair of objects and wires the reference between them, which is why no
  // copy ends up pointing at another copy's glow.
  Template flight = [](World& w) -> GameObject& {
    auto& root = w.Create("Flight");
    auto& glow = w.Create("Glow", &root);
    glow.localPosition = {0, 1, 0};
    root.Add<Holder>().glow = &glow;
    return root;
  };
  auto& canvas = world.Create("Canvas");
  canvas.localPosition = {2, 0, 0};
  canvas.localScale = {0.5f, 0.5f, 1};

  auto& a = world.Spawn(flight, {4, 4, 0}, {0, 0, 30}, &canvas);
  auto& b = world.Spawn(flight, {-1, 0, 0}, {}, &canvas);
  EXPECT_EQ(a.parent(), &canvas);
  ExpectNear(a.position(), {4, 4, 0}, "at the asked world point");
  // The canvas is unrotated, so only its offset and scale are undone: (4 - 2) / 0.5 = 4 and (4 -
  // 0) / 0.5 = 8.
  ExpectNear(a.localPosition, {4, 8, 0}, "in the canvas's space");
  EXPECT_EQ(a.localEulerAngles.z, 30);
  ExpectNear(b.position(), {-1, 0, 0}, "second copy");
  Holder* ha = a.Get<Holder>();
  Holder* hb = b.Get<Holder>();
  // Stops the test here if either component is absent, because the lines below dereference both
  // pointers.
  ASSERT_TRUE(ha && hb);
  EXPECT_TRUE(ha->awake && hb->awake) << "woken at once";
  EXPECT_EQ(ha->glow, a.Find("Glow"));
  EXPECT_EQ(hb->glow, b.Find("Glow"));
  EXPECT_NE(ha->glow, hb->glow);
  EXPECT_EQ(canvas.children().size(), 2u);
}

// A template copied in place keeps the placement its builder gave it, now under the new parent;
// moving an object under its own descendant is refused.
TEST_F(TransformTest, SpawnInPlaceKeepsTheTemplatesOwnPlacement) {
  Template text = [](World& w) -> GameObject& {
    auto& root = w.Create("Milestone");
    root.localPosition = {1, 4, 0};
    root.localEulerAngles = {0, 0, 90};
    root.localScale = {2, 2, 1};
    return root;
  };
  auto& maker = world.Create("TextMaker");
  maker.localPosition = {-3, 1, 0};
  auto& child = world.SpawnInPlace(text, &maker);
  EXPECT_EQ(child.parent(), &maker);
  EXPECT_EQ(child.localPosition, (Vec3{1, 4, 0}));
  EXPECT_EQ(child.localEulerAngles, (Vec3{0, 0, 90}));
  EXPECT_EQ(child.localScale, (Vec3{2, 2, 1}));
  // The maker has no turn or scale, so the offsets simply add: (-3, 1, 0) + (1, 4, 0). The child's
  // own rotation and scale do not move its own origin.
  EXPECT_EQ(child.position(), (Vec3{-2, 5, 0}));
  // With no parent given the copy becomes a root, so its local placement is its world placement.
  auto& loose = world.SpawnInPlace(text);
  EXPECT_EQ(loose.parent(), nullptr);
  EXPECT_EQ(loose.position(), (Vec3{1, 4, 0}));

  maker.SetParent(&child);  // the child would hold its own parent
  // A refused move must leave both links as they were, hence the check from each side.
  EXPECT_EQ(maker.parent(), nullptr);
  EXPECT_EQ(child.parent(), &maker);
}

}  // namespace
}  // namespace gloop
