// Interface elements in the hierarchy: layout inside the parent element, the drawing order,
// presses on overlapping buttons, the pressed look and the way between an element's place and the world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "platform/headless/HeadlessPlatform.h"

namespace gloop {
namespace {

// The headless screen is 1080 x 1920 pixels: one reference pixel is one screen pixel.
class InterfaceTest : public ::testing::Test {
 protected:
  UiRect& Element(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 offset, Vec2 size,
                  Vec2 pivot = {0.5f, 0.5f}) {
    auto& o = world.Create(name, parent);
    auto& r = o.Add<UiRect>();
    r.anchor = anchor;
    r.offset = offset;
    r.size = size;
    r.pivot = pivot;
    return r;
  }
  UiRect::Rect RectOf(const UiRect& r) const { return r.ScreenRect(platform.ScreenSize()); }
  std::vector<std::string> DrawnNames() const {
    std::vector<std::string> names;
    UiDrawOrder order;
    for (const Component* c : order.DrawList(world)) names.push_back(c->gameObject().name());
    return names;
  }
  HeadlessPlatform platform;
  World world{platform};
};

void ExpectRect(const UiRect::Rect& r, float x, float y, float w, float h, const char* what) {
  EXPECT_FLOAT_EQ(r.x, x) << what;
  EXPECT_FLOAT_EQ(r.y, y) << what;
  EXPECT_FLOAT_EQ(r.w, w) << what;
  EXPECT_FLOAT_EQ(r.h, h) << what;
}

TEST_F(InterfaceTest, NestedElementIsLaidOutInsideItsParentAndScaledWithIt) {
  auto& canvas = world.Create("Canvas");  // no rectangle: its elements sit on the screen
  auto& item = Element("Item", &canvas, {1, 1}, {-20, -20}, {200, 100}, {1, 1});
  auto& price = Element("Price", &item.gameObject(), {0, 0}, {10, 10}, {50, 40}, {0, 0});
  auto& group = world.Create("Group", &item.gameObject());  // a plain object in between
  auto& marker = Element("Marker", &group, {0.5f, 0.5f}, {0, 0}, {20, 20});
  ExpectRect(RectOf(item), 860, 1800, 200, 100, "top-level on the screen");
  ExpectRect(RectOf(price), 870, 1810, 50, 40, "child from its parent's corner");
  ExpectRect(RectOf(marker), 950, 1840, 20, 20, "through a plain object");
  EXPECT_EQ(marker.parentRect(), &item);

  item.scale = {2, 2};  // around its pivot, the top-right corner
  ExpectRect(RectOf(item), 660, 1700, 400, 200, "scaled parent");
  ExpectRect(RectOf(price), 680, 1720, 100, 80, "the child's offset and size scale too");
  price.scale = {0.5f, 1};
  ExpectRect(RectOf(price), 680, 1720, 50, 80, "its own scale on top");
}

TEST_F(InterfaceTest, DrawingFollowsTopLevelOrderThenHierarchyAndSiblings) {
  auto& canvas = world.Create("Canvas");
  auto& shop = Element("Shop", &canvas, {0.5f, 0.5f}, {}, {500, 500});
  shop.sortingOrder = 1;
  shop.gameObject().Add<UiImage>();
  auto& picture = Element("Picture", &shop.gameObject(), {0.5f, 0.5f}, {}, {100, 100});
  picture.gameObject().Add<UiImage>();
  picture.sortingOrder = -5;  // a nested element draws with its top-level element
  auto& label = Element("Label", &shop.gameObject(), {0.5f, 0}, {}, {100, 40});
  label.gameObject().Add<UiLabel>();
  auto& marker = Element("Marker", &shop.gameObject(), {0.5f, 0.5f}, {}, {120, 120});
  marker.gameObject().Add<UiImage>();
  auto& hidden = Element("Hidden", &shop.gameObject(), {0.5f, 0.5f}, {}, {10, 10});
  hidden.gameObject().Add<UiImage>();
  hidden.gameObject().SetActive(false);
  auto& off = Element("Off", &shop.gameObject(), {0.5f, 0.5f}, {}, {10, 10});
  off.gameObject().Add<UiImage>().SetEnabled(false);
  auto& back = Element("Back", nullptr, {0, 1}, {}, {100, 100});  // built last, drawn below the shop
  back.gameObject().Add<UiImage>();
  EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"Back", "Shop", "Picture", "Label", "Marker"}));

  marker.gameObject().SetAsFirstSibling();  // beneath the item's other parts
  EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"Back", "Shop", "Marker", "Picture", "Label"}));
  EXPECT_EQ(shop.gameObject().children().front(), &marker.gameObject());
  back.sortingOrder = 2;
  EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"Shop", "Marker", "Picture", "Label", "Back"}));
}

TEST_F(InterfaceTest, PressGoesToTheButtonDrawnOnTop) {
  int itemPresses = 0, childPresses = 0, otherPresses = 0;
  auto& item = Element("Item", nullptr, {0.5f, 0.5f}, {}, {400, 400});
  item.gameObject().Add<UiButton>().onPress = [&] { ++itemPresses; };
  auto& child = Element("Child", &item.gameObject(), {0.5f, 0.5f}, {}, {100, 100});
  child.gameObject().Add<UiButton>().onPress = [&] { ++childPresses; };
  auto& other = Element("Other", nullptr, {0.5f, 0.5f}, {}, {400, 400});
  other.sortingOrder = -1;  // beneath, though built later
  other.gameObject().Add<UiButton>().onPress = [&] { ++otherPresses; };
  auto tap = [&](Vec2 at) {
    platform.TouchDown(at);
    world.Frame();
    platform.TouchUp();
    world.Frame();
  };
  tap({540, 960});        // on the child, inside the item
  tap({540 + 150, 960});  // on the item only
  EXPECT_EQ(childPresses, 1);
  EXPECT_EQ(itemPresses, 1);
  EXPECT_EQ(otherPresses, 0);
  // Down on the child, up outside it: no press.
  platform.TouchDown({540, 960});
  world.Frame();
  platform.TouchDown({540 + 150, 960});
  world.Frame();
  platform.TouchUp();
  world.Frame();
  EXPECT_EQ(childPresses, 1);
  EXPECT_EQ(itemPresses, 1);
}

// The finger sees a control give way while it is down on it: the button and what it holds are
// drawn smaller around the button's pivot (touches still go by the full rectangle), and only
// while the touch that went down on it is on it.
TEST_F(InterfaceTest, AButtonLooksPressedOnlyWhileTheTouchThatWentDownOnItIsOnIt) {
  int presses = 0;
  auto& key = Element("Key", nullptr, {0.5f, 0.5f}, {}, {200, 100}, {0, 0});
  auto& button = key.gameObject().Add<UiButton>();
  button.onPress = [&] { ++presses; };
  auto& text = Element("Text", &key.gameObject(), {0.5f, 0.5f}, {}, {100, 50});
  auto& beside = Element("Beside", nullptr, {0, 0}, {}, {100, 100}, {0, 0});
  auto expectLook = [&](bool pressed, const char* what) {
    EXPECT_EQ(button.pressed(), pressed) << what;
    EXPECT_EQ(text.drawnPressed(), pressed) << what;
    EXPECT_FALSE(beside.drawnPressed()) << what;
    ExpectRect(RectOf(key), 540, 960, 200, 100, what);
    const float k = pressed ? kUiPressedScale : 1.0f;
    ExpectRect(key.DrawnRect(platform.ScreenSize()), 540, 960, 200 * k, 100 * k, what);
    ExpectRect(text.DrawnRect(platform.ScreenSize()), 540 + 50 * k, 960 + 25 * k, 100 * k, 50 * k, what);
  };
  const Vec2 on{600, 1000}, off{400, 1000};
  auto frameAt = [&](const Vec2* at) {
    if (at)
      platform.TouchDown(*at);
    else
      platform.TouchUp();
    world.Frame();
  };
  frameAt(nullptr);
  expectLook(false, "no touch");
  frameAt(&on);
  expectLook(true, "down on it");
  frameAt(&off);
  expectLook(false, "slid away");
  frameAt(&on);
  expectLook(true, "back on it");
  frameAt(nullptr);
  expectLook(false, "lifted");
  EXPECT_EQ(presses, 1);

  frameAt(&off);
  frameAt(&on);
  expectLook(false, "went down elsewhere, then slid onto it");
  frameAt(nullptr);

  button.interactable = false;
  frameAt(&on);
  expectLook(false, "not interactable when touched");
  frameAt(nullptr);
  button.interactable = true;
  frameAt(&on);
  button.interactable = false;
  expectLook(false, "made not interactable while held");
  frameAt(nullptr);
  EXPECT_EQ(presses, 1);
}

TEST_F(InterfaceTest, ElementPlaceAndWorldMeetThroughTheMainCamera) {
  auto& icon = Element("GemIcon", nullptr, {1, 1}, {-100, -80}, {90, 90});
  EXPECT_EQ(icon.WorldPosition(), (Vec3{0, 0, 0})) << "no camera yet";
  icon.PlaceAtWorld({3, 3, 0});
  EXPECT_EQ(icon.offset, (Vec2{-100, -80})) << "no camera: nothing moves";

  auto& camObject = world.Create("Camera");
  camObject.localPosition = {0.5f, 2, -10};
  camObject.Add<Camera>().orthographicSize = 8;
  Camera& cam = *world.mainCamera();
  // A world object placed at the icon's world position is drawn on the icon's centre.
  Vec3 at = icon.WorldPosition();
  EXPECT_EQ(at.z, 0);
  Vec3 shown = cam.WorldToScreen(at);
  EXPECT_NEAR(shown.x, 1080 - 100, 1e-3f);
  EXPECT_NEAR(shown.y, 1920 - 80, 1e-3f);

  // And the other way: an element inside a scaled parent placed over a world point.
  auto& panel = Element("Panel", nullptr, {0, 0}, {300, 300}, {200, 200}, {0, 0});
  panel.scale = {1.5f, 1.5f};
  auto& item = Element("Item", &panel.gameObject(), {0.5f, 0.5f}, {}, {40, 40}, {0, 1});
  for (Vec3 target : {Vec3{-2, 5, 0}, Vec3{1.25f, -3, 0}}) {
    item.PlaceAtWorld(target);
    Vec3 back = item.WorldPosition();
    EXPECT_NEAR(back.x, target.x, 1e-3f);
    EXPECT_NEAR(back.y, target.y, 1e-3f);
  }
}

}  // namespace
}  // namespace gloop
