// Real pixels of frames drawn by the SDL backend on its offscreen canvas, from small scenes
// built by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>

#include "platform/Camera.h"
#include "platform/Particles.h"
#include "platform/Render.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "platform/sdl/PictureCache.h"
#include "platform/sdl/SceneDrawer.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/TextCache.h"
#include "scenes/GameArt.h"
#include "scenes/SlimeArt.h"

namespace gloop {
namespace {

struct Rgb {
  int r, g, b;
};

Rgb Expect8(Color c) {
  auto k = [](float v) { return static_cast<int>(std::lround(Clamp01(v) * 255)); };
  return {k(c.r), k(c.g), k(c.b)};
}

Rgb PixelAt(const PixelImage& img, int x, int y) {
  uint32_t p = img.At(x, y);
  return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff)};
}

constexpr Color kBackground{0.1f, 0.2f, 0.3f, 1};
constexpr Color kSlime{0.9f, 0.3f, 0.2f, 1};
constexpr Color kBars{0.2f, 0.8f, 0.4f, 1};

// A plain square, so sorting and colour checks do not depend on any of the game's shapes.
void AddSquare(PictureLibrary& pictures) {
  Shape square = RoundBoxShape(0, Grey(1));
  square.kind = Shape::Kind::Box;
  square.margin = {0, 0};
  pictures.Add("square", {.tinted = {square}, .overlay = {}, .keepsShape = false});
}

class SceneDrawingTest : public ::testing::Test {
 protected:
  SceneDrawingTest() : platform(Options()), world(platform) {
    RegisterGameArt(world.scenes().pictures());
    AddSquare(world.scenes().pictures());
  }

  static SdlOptions Options() {
    SdlOptions o;
    o.windowed = false;
    o.audio = false;
    o.memoryStore = true;
    o.fixedFrameSeconds = 1.0f / 60;
    return o;
  }

  // A camera 8 units high each side of the origin.
  Camera& MakeCamera() {
    auto& o = world.Create("Camera");
    o.localPosition = {0, 0, -10};
    auto& cam = o.Add<Camera>();
    cam.orthographicSize = 8;
    cam.clearColor = kBackground;
    return cam;
  }

  SpriteRenderer& Sprite(const char* name, const char* picture, Vec3 at, Vec2 size, Color color, int order = 0) {
    auto& o = world.Create(name);
    o.localPosition = at;
    auto& s = o.Add<SpriteRenderer>();
    s.picture = {picture};
    s.size = size;
    s.color = color;
    s.sortingOrder = order;
    return s;
  }

  const PixelImage& Render() {
    platform.CaptureNextFrame();
    world.Frame();
    return platform.lastFrame();
  }

  // The frame's pixel under a world point.
  Rgb At(const PixelImage& img, Vec2 worldPoint) {
    Vec3 s = world.mainCamera()->WorldToScreen({worldPoint.x, worldPoint.y, 0});
    return AtPixel(img, static_cast<int>(s.x), img.height - 1 - static_cast<int>(s.y));
  }
  static Rgb AtPixel(const PixelImage& img, int x, int y) { return PixelAt(img, x, y); }

  SdlPlatform platform;
  World world;
};

#define EXPECT_RGB_NEAR(actual, expected, tol)                                     \
  do {                                                                             \
    Rgb a_ = (actual), e_ = (expected);                                            \
    EXPECT_LE(std::abs(a_.r - e_.r), tol) << "red " << a_.r << " want " << e_.r;   \
    EXPECT_LE(std::abs(a_.g - e_.g), tol) << "green " << a_.g << " want " << e_.g; \
    EXPECT_LE(std::abs(a_.b - e_.b), tol) << "blue " << a_.b << " want " << e_.b;  \
  } while (0)

TEST_F(SceneDrawingTest, BackgroundSlimeAndBarLandWhereTheyAre) {
  ASSERT_TRUE(platform.ok()) << platform.error();
  world.BeginBuild();
  MakeCamera();
  Sprite("Slime", "slime", {-2, 3, 0}, {2, 2}, kSlime);
  auto& bar = Sprite("Bar", "bar", {1.5f, -3, 0}, {3, 0.5f}, {1, 1, 1, 1});
  bar.material = MakeMaterial("bars", kBars);
  world.EndBuild();

  const PixelImage& img = Render();
  ASSERT_EQ(img.width, 540);
  ASSERT_EQ(img.height, 960);
  const Rgb bg = Expect8(kBackground);
  for (auto [x, y] : {std::pair{0, 0}, {539, 0}, {0, 959}, {539, 959}}) EXPECT_RGB_NEAR(AtPixel(img, x, y), bg, 1);

  // The body below the face is the slime's own colour; beyond its radius is background.
  EXPECT_RGB_NEAR(At(img, {-2, 2.5f}), Expect8(kSlime), 3);
  EXPECT_RGB_NEAR(At(img, {-2, 1.9f}), bg, 1);
  EXPECT_RGB_NEAR(At(img, {-0.9f, 3}), bg, 1);
  // The face is drawn on it: somewhere across the eyes' line the body is much darker.
  int darkest = 255;
  for (float x = -2.6f; x <= -1.4f; x += 0.02f) darkest = std::min(darkest, At(img, {x, 3.1f}).r);
  EXPECT_LT(darkest, 60);

  // The bar wears the shared material's colour and has rounded ends, not square corners.
  EXPECT_RGB_NEAR(At(img, {1.5f, -3.05f}), Expect8(kBars), 12);
  EXPECT_RGB_NEAR(At(img, {1.5f, -2.6f}), bg, 1);
  EXPECT_RGB_NEAR(At(img, {2.98f, -2.76f}), bg, 2);
}

TEST_F(SceneDrawingTest, SlimeSquashesWithItsObjectScale) {
  world.BeginBuild();
  MakeCamera();
  auto& s = Sprite("Slime", "slime", {0, 0, 0}, {2, 2}, kSlime);
  s.gameObject().localScale = {1.5f, 0.5f, 1};
  world.EndBuild();
  const PixelImage& img = Render();
  EXPECT_RGB_NEAR(At(img, {1.3f, 0}), Expect8(kSlime), 40);      // wider than its size...
  EXPECT_RGB_NEAR(At(img, {0, 0.7f}), Expect8(kBackground), 1);  // ...and flatter
}

TEST_F(SceneDrawingTest, HigherSortingOrderDrawsOnTopWhateverTheBuildOrder) {
  world.BeginBuild();
  MakeCamera();
  Sprite("Top", "square", {0, 0, 0}, {2, 2}, {1, 0, 0, 1}, 5);
  Sprite("Under", "square", {0.5f, 0, 0}, {2, 2}, {0, 0, 1, 1}, 1);
  Sprite("LaterSameOrder", "square", {-0.5f, -3, 0}, {2, 2}, {0, 1, 0, 1}, 0);
  Sprite("EarlierSameOrder", "square", {0.5f, -3, 0}, {2, 2}, {1, 1, 0, 1}, 0);
  world.EndBuild();
  const PixelImage& img = Render();
  EXPECT_RGB_NEAR(At(img, {0.2f, 0}), (Rgb{255, 0, 0}), 1);
  EXPECT_RGB_NEAR(At(img, {1.2f, 0}), (Rgb{0, 0, 255}), 1);
  EXPECT_RGB_NEAR(At(img, {0, -3}), (Rgb{255, 255, 0}), 1);  // same order: the one built later
}

// Any recipe is drawn from its shapes; a name without one draws nothing (the headless backend
// refuses it where the scene is built).
TEST_F(SceneDrawingTest, ARecipeIsDrawnFromItsShapesAndAnUnknownNameIsNot) {
  Shape box = RoundBoxShape(0.5f, Grey(1));
  Shape spot = CircleShape({0, 0}, 0.3f, Grey(0, 1));
  world.scenes().pictures().Add("framedSpot", {.tinted = {box}, .overlay = {spot}, .keepsShape = true});
  world.BeginBuild();
  MakeCamera();
  Sprite("Framed", "framedSpot", {-2, 0, 0}, {3, 3}, {0.3f, 0.9f, 0.9f, 1});
  Sprite("Odd", "noSuchPicture", {2, 0, 0}, {3, 3}, {0.3f, 0.9f, 0.9f, 1});
  world.EndBuild();
  const PixelImage& img = Render();
  EXPECT_RGB_NEAR(At(img, {-2, 1}), Expect8({0.3f, 0.9f, 0.9f}), 3);   // the tinted box
  EXPECT_RGB_NEAR(At(img, {-2, 0}), (Rgb{0, 0, 0}), 3);                // the untinted spot on it
  EXPECT_RGB_NEAR(At(img, {-0.53f, 1.47f}), Expect8(kBackground), 2);  // its corners are cut round
  EXPECT_RGB_NEAR(At(img, {2, 0}), Expect8(kBackground), 1);
}

// An over-bright colour draws clamped; only with the camera's bloom on does light spill past
// its edge.
TEST_F(SceneDrawingTest, OverBrightColourIsClampedAndFeedsTheBloomOnlyWhenOn) {
  world.BeginBuild();
  Camera& cam = MakeCamera();
  auto& bloom = cam.gameObject().Add<Bloom>();
  bloom.SetEnabled(false);
  Sprite("Hot", "square", {0, 0, 0}, {2, 2}, {3, 0.5f, 0.25f, 1});
  world.EndBuild();

  const PixelImage& off = Render();
  EXPECT_RGB_NEAR(At(off, {0, 0}), (Rgb{255, 128, 64}), 1);
  const Rgb outsideOff = At(off, {1.25f, 0});
  EXPECT_RGB_NEAR(outsideOff, Expect8(kBackground), 1);

  bloom.SetEnabled(true);
  const PixelImage& on = Render();
  EXPECT_RGB_NEAR(At(on, {0, 0.5f}), (Rgb{255, 128, 64}), 1);
  const Rgb outsideOn = At(on, {1.25f, 0});
  EXPECT_GT(outsideOn.r, outsideOff.r + 30) << "the glow spills beyond the square";
  EXPECT_LE(std::abs(outsideOn.g - outsideOff.g), 2) << "only the excess (red) glows";
  EXPECT_RGB_NEAR(At(on, {0, 6}), Expect8(kBackground), 1);  // and not across the screen
}

// Where a software renderer's pixels cannot be reached, the renderer spreads and enlarges the
// glow itself: the same glow, within rounding, as the one worked out on the CPU, with no seam
// where the lit parts of the rows change width (a tall square beside a wide bar), no blocks, and
// as much light from a part only a few texels across.
TEST_F(SceneDrawingTest, TheRendererSpreadsTheSameGlowAsTheCpu) {
  world.BeginBuild();
  Camera& cam = MakeCamera();
  cam.clearColor = {0, 0, 0, 1};
  cam.gameObject().Add<Bloom>();
  Sprite("Bar", "square", {0, -2, 0}, {7, 0.6f}, {0.3f, 0.3f, 1.6f, 1});
  Sprite("Tall", "square", {1.5f, 1, 0}, {1, 3}, {1.8f, 0.4f, 0.2f, 1});
  // A spark a few glow texels across, its light in thin rays.
  RegisterSlimeArt(world.scenes().pictures());
  Sprite("Spark", "sparkle", {-3, 3, 0}, {0.2f, 0.2f}, {0.2f, 1.9f, 0.4f, 1});
  world.EndBuild();
  const PixelImage& shown = Render();
  SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, shown.width, shown.height, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(canvas, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(canvas);
  ASSERT_NE(renderer, nullptr);
  std::vector<uint32_t> frames[2];
  for (const bool cpu : {true, false}) {
    SceneDrawer drawer(renderer, "");
    drawer.SetPixels(cpu ? canvas : nullptr);
    drawer.Draw(world, SDL_Rect{0, 0, shown.width, shown.height}, true);
    SDL_RenderFlush(renderer);
    frames[cpu].resize(static_cast<size_t>(shown.width) * static_cast<size_t>(shown.height));
    ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, frames[cpu].data(), shown.width * 4), 0);
  }
  // The spark's light is compared whole: a few texels of thin rays land texel by texel where
  // each way of drawing them small samples them.
  const Vec3 spark = world.mainCamera()->WorldToScreen({-3, 3, 0});
  const Vec3 corner = world.mainCamera()->WorldToScreen({-2.2f, 3.8f, 0});
  const int reach = static_cast<int>(corner.x - spark.x);
  auto inSpark = [&](size_t i) {
    const int x = static_cast<int>(i % static_cast<size_t>(shown.width)),
              y = static_cast<int>(i / static_cast<size_t>(shown.width));
    return std::abs(x - static_cast<int>(spark.x)) <= reach &&
           std::abs(shown.height - 1 - y - static_cast<int>(spark.y)) <= reach;
  };
  int most = 0, lit = 0;
  int64_t sparkLight[2] = {0, 0};
  for (size_t i = 0; i < frames[0].size(); ++i) {
    const uint32_t a = frames[0][i], b = frames[1][i];
    lit += (b & 0xffffff) != 0;
    if (inSpark(i)) {
      sparkLight[0] += a >> 8 & 0xff;
      sparkLight[1] += b >> 8 & 0xff;
      continue;
    }
    for (int shift : {0, 8, 16})
      most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)));
  }
  EXPECT_GT(lit, 0);
  EXPECT_LE(most, 8) << "the renderer's glow strays from the CPU's";
  EXPECT_NEAR(static_cast<double>(sparkLight[0]) / static_cast<double>(sparkLight[1]), 1.0, 0.2)
      << "the spark's light: renderer " << sparkLight[0] << ", CPU " << sparkLight[1];
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(canvas);
}

TEST_F(SceneDrawingTest, ParticlesAndInterfaceImagesAreDrawn) {
  world.BeginBuild();
  MakeCamera();
  auto& e = world.Create("Burst").Add<ParticleEmitter>();
  e.burst = 1;
  e.startSpeed = 0;
  e.startSize = 1.5f;
  e.lifetime = 10;
  e.startColor = {1, 1, 0, 1};
  e.rate = 0;
  auto& panel = world.Create("Panel");
  auto& rect = panel.Add<UiRect>();
  rect.anchor = {0, 1};
  rect.pivot = {0, 1};
  rect.size = {200, 100};
  panel.Add<UiImage>().picture = {"square"};
  panel.Get<UiImage>()->color = {0, 0, 1, 1};
  world.EndBuild();
  e.Play();
  const PixelImage& img = Render();
  EXPECT_RGB_NEAR(At(img, {0, 0}), (Rgb{255, 255, 0}), 3);
  // 200 x 100 reference pixels at the top-left corner: 100 x 50 pixels of a 540 wide view.
  EXPECT_RGB_NEAR(AtPixel(img, 50, 25), (Rgb{0, 0, 255}), 1);
  EXPECT_RGB_NEAR(AtPixel(img, 120, 25), Expect8(kBackground), 1);
}

// While a finger is down on a control it is drawn a little smaller around its pivot and a little
// darker; lifted, it is drawn as before.
TEST_F(SceneDrawingTest, APressedControlIsDrawnSmallerAndDarkerWhileTheFingerIsOnIt) {
  world.BeginBuild();
  MakeCamera();
  auto& key = world.Create("Key");
  auto& rect = key.Add<UiRect>();
  rect.size = {400, 200};  // 200 x 100 pixels of the 540 wide view, centred
  key.Add<UiImage>().picture = {"square"};
  key.Get<UiImage>()->color = {0, 0, 1, 1};
  key.Add<UiButton>();
  world.EndBuild();
  const int cx = 270, cy = 480;
  ASSERT_EQ(platform.view().w, 540);
  // 4 pixels inside the left edge: inside the key, outside the pressed key (6 pixels narrower).
  auto look = [&](const PixelImage& img) { return std::pair{PixelAt(img, cx, cy), PixelAt(img, cx - 96, cy)}; };
  auto [centre, edge] = look(Render());
  EXPECT_RGB_NEAR(centre, (Rgb{0, 0, 255}), 1);
  EXPECT_RGB_NEAR(edge, (Rgb{0, 0, 255}), 1);

  platform.InjectTouch(SdlPlatform::TouchPhase::Down, {static_cast<float>(cx), static_cast<float>(cy)});
  std::tie(centre, edge) = look(Render());
  EXPECT_RGB_NEAR(centre, Expect8(Color{0, 0, kUiPressedShade, 1}), 1);
  EXPECT_RGB_NEAR(edge, Expect8(kBackground), 1);

  platform.InjectTouch(SdlPlatform::TouchPhase::Up, {});
  std::tie(centre, edge) = look(Render());
  EXPECT_RGB_NEAR(centre, (Rgb{0, 0, 255}), 1);
  EXPECT_RGB_NEAR(edge, (Rgb{0, 0, 255}), 1);
}

// A gem flying to its icon crosses the interface: sprites and particles marked to draw over it
// do, the others stay beneath it, and among themselves they still go by their orders.
TEST_F(SceneDrawingTest, WorldPartsMarkedOverTheInterfaceDrawAboveIt) {
  world.BeginBuild();
  MakeCamera();
  // A blue panel over the whole left half of the view.
  auto& panel = world.Create("Panel");
  auto& rect = panel.Add<UiRect>();
  rect.anchor = {0, 0.5f};
  rect.pivot = {0, 0.5f};
  rect.size = {540, 2000};
  panel.Add<UiImage>().picture = {"square"};
  panel.Get<UiImage>()->color = {0, 0, 1, 1};
  Sprite("Beneath", "square", {-2, 4, 0}, {1, 1}, {0, 1, 0, 1}, 50);
  Sprite("Over", "square", {-2, 2, 0}, {1, 1}, {1, 0, 0, 1}).overInterface = true;
  // Two over the interface in one place: the higher order on top, though built first.
  Sprite("OverTop", "square", {-2, 0, 0}, {1, 1}, {1, 1, 0, 1}, 3).overInterface = true;
  Sprite("OverLow", "square", {-2, 0, 0}, {1, 1}, {1, 0, 1, 1}, 2).overInterface = true;
  auto& e = world.Create("Flight").Add<ParticleEmitter>();
  e.gameObject().localPosition = {-2, -2, 0};
  e.burst = 1;
  e.rate = 0;
  e.startSpeed = 0;
  e.startSize = 1.5f;
  e.lifetime = 10;
  e.startColor = {0, 1, 1, 1};
  e.overInterface = true;
  // On the bare right half, one marked sprite looks as any other does.
  Sprite("OverBare", "square", {2, 2, 0}, {1, 1}, {1, 0, 0, 1}).overInterface = true;
  world.EndBuild();
  e.Play();
  const PixelImage& img = Render();
  struct Case {
    const char* what;
    Vec2 at;
    Rgb want;
  } cases[] = {
      {"unmarked sprite, any order", {-2, 4}, {0, 0, 255}}, {"marked sprite", {-2, 2}, {255, 0, 0}},
      {"marked, higher order", {-2, 0}, {255, 255, 0}},     {"marked particles", {-2, -2}, {0, 255, 255}},
      {"the panel around them", {-3, 3}, {0, 0, 255}},      {"marked, no interface", {2, 2}, {255, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_RGB_NEAR(At(img, c.at), c.want, 3);
  }
}

TEST_F(SceneDrawingTest, WorldTextIsSetInTheFont) {
  if (platform.fontPath().empty()) GTEST_SKIP() << "no font installed";
  world.BeginBuild();
  MakeCamera();
  auto& label = world.Create("Label").Add<TextLabel>();
  label.text = "88";
  label.fontSize = 2;
  label.color = {1, 1, 1, 1};
  world.EndBuild();
  const PixelImage& img = Render();
  int lit = 0;
  for (float x = -1.5f; x <= 1.5f; x += 0.05f)
    for (float y = -1; y <= 1; y += 0.05f) lit += At(img, {x, y}).r > 200;
  EXPECT_GT(lit, 20);
  EXPECT_RGB_NEAR(At(img, {0, 3}), Expect8(kBackground), 1);
}

// Without any bloom a picture can light its surroundings itself: one that reaches past its
// rectangle keeps its body at the sprite's size and spills a halo that fades to nothing.
TEST_F(SceneDrawingTest, AHaloReachesPastTheSpriteAndFadesWithoutBloom) {
  Shape body = RoundBoxShape(0, Grey(1));
  body.kind = Shape::Kind::Box;
  body.margin = {0, 0};
  world.scenes().pictures().Add("litSquare",
                                {.tinted = {HaloShape({0, 0}, 1, 1, Grey(1, 0.8f)), body}, .overlay = {}, .reach = 2});
  world.BeginBuild();
  MakeCamera();
  Sprite("Lit", "litSquare", {0, 0, 0}, {2, 2}, {1, 0, 0, 1});
  world.EndBuild();
  const PixelImage& img = Render();
  const Rgb bg = Expect8(kBackground);
  EXPECT_RGB_NEAR(At(img, {0.9f, 0}), (Rgb{255, 0, 0}), 3);  // the body, its own size
  const Rgb near = At(img, {1.1f, 0}), far = At(img, {1.6f, 0});
  EXPECT_GT(near.r, bg.r + 100) << "bright just past the body";
  EXPECT_LT(near.r, 250) << "but not the body's full colour";
  EXPECT_GT(far.r, bg.r + 5) << "still lit further out";
  EXPECT_LT(far.r, near.r - 40) << "and fading";
  EXPECT_RGB_NEAR(At(img, {2.05f, 0}), bg, 1);    // nothing beyond its reach
  EXPECT_RGB_NEAR(At(img, {1.6f, 1.6f}), bg, 1);  // a round light, not a square one
}

// The game's glowing pictures light a little of the background around their shapes by
// themselves, bloom or none.
TEST_F(SceneDrawingTest, GemsRingsAndParticlesLightTheirSurroundings) {
  struct Case {
    const char* picture;
    Vec2 outside;  // a point past the shape, for a sprite 2 units wide at the origin
  } cases[] = {{"gem", {1.25f, 0}}, {"gemIcon", {1.0f, 0}}, {"ring", {1.2f, 0}}, {"dot", {0.65f, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    World w(platform);
    RegisterGameArt(w.scenes().pictures());
    w.BeginBuild();
    auto& camObj = w.Create("Camera");
    camObj.localPosition = {0, 0, -10};
    auto& cam = camObj.Add<Camera>();
    cam.orthographicSize = 8;
    cam.clearColor = {0, 0, 0, 1};
    auto& o = w.Create("Lit");
    auto& s = o.Add<SpriteRenderer>();
    s.picture = {c.picture};
    s.size = {2, 2};
    s.color = {0.2f, 1, 1, 1};
    w.EndBuild();
    platform.CaptureNextFrame();
    w.Frame();
    const PixelImage& img = platform.lastFrame();
    Vec3 p = cam.WorldToScreen({c.outside.x, c.outside.y, 0});
    Rgb lit = PixelAt(img, static_cast<int>(p.x), img.height - 1 - static_cast<int>(p.y));
    EXPECT_GT(lit.g, 25) << "some light past the shape";
    EXPECT_LT(lit.g, 200) << "a halo, not the shape";
  }
}

// White text stays readable on white: its letters wear a dark edge.
TEST_F(SceneDrawingTest, TextWearsADarkEdgeSoItReadsOnBrightColours) {
  if (platform.fontPath().empty()) GTEST_SKIP() << "no font installed";
  world.BeginBuild();
  MakeCamera();
  Sprite("White", "square", {0, 0, 0}, {8, 4}, {1, 1, 1, 1});
  auto& label = world.Create("Label").Add<TextLabel>();
  label.text = "88";
  label.fontSize = 2;
  world.EndBuild();
  const PixelImage& img = Render();
  int dark = 0;
  for (float x = -1.5f; x <= 1.5f; x += 0.05f)
    for (float y = -1; y <= 1; y += 0.05f) dark += At(img, {x, y}).r < 80;
  EXPECT_GT(dark, 40);
  EXPECT_RGB_NEAR(At(img, {3.5f, 1.5f}), (Rgb{255, 255, 255}), 1);  // the square beside it untouched
}

// An interface label scaled with its element (a pulse) is set afresh at the larger size.
TEST_F(SceneDrawingTest, InterfaceTextGrowsWithItsElementsScale) {
  if (platform.fontPath().empty()) GTEST_SKIP() << "no font installed";
  world.BeginBuild();
  MakeCamera();
  auto& o = world.Create("Count");
  auto& rect = o.Add<UiRect>();
  rect.size = {400, 100};
  auto& label = o.Add<UiLabel>();
  label.text = "147";
  label.fontSize = 60;
  world.EndBuild();
  auto litWidth = [&](const PixelImage& img) {
    int lo = img.width, hi = -1;
    for (int y = img.height / 2 - 40; y < img.height / 2 + 40; ++y)
      for (int x = 0; x < img.width; ++x)
        if (PixelAt(img, x, y).r > 200) {
          lo = std::min(lo, x);
          hi = std::max(hi, x);
        }
    return hi - lo;
  };
  const int normal = litWidth(Render());
  rect.scale = {2, 2};
  const int pulsed = litWidth(Render());
  EXPECT_GT(normal, 20);
  EXPECT_NEAR(static_cast<float>(pulsed) / static_cast<float>(normal), 2.0f, 0.2f);
}

// A label still blank (the combo's number, until the first combo) or faded out: a warm-up of
// the scene opens the fonts it will be set in, so the moment it shows sets only its letters.
TEST_F(SceneDrawingTest, AWarmUpOpensTheFontsOfLabelsNotShowingYet) {
  if (platform.fontPath().empty()) GTEST_SKIP() << "no font installed";
  world.BeginBuild();
  MakeCamera();
  auto label = [&](const char* name, const char* text, float size, float alpha) -> UiLabel& {
    auto& o = world.Create(name);
    o.Add<UiRect>().size = {400, 200};
    auto& l = o.Add<UiLabel>();
    l.text = text;
    l.fontSize = size;
    l.color = {1, 1, 1, alpha};
    return l;
  };
  UiLabel& number = label("Number", "", 170, 1);
  UiLabel& times = label("Times", "\u00d7", 110, 0);
  world.EndBuild();
  SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(canvas, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(canvas);
  ASSERT_NE(renderer, nullptr);
  {
    SceneDrawer drawer(renderer, platform.fontPath());
    const SDL_Rect view{0, 0, 540, 960};
    drawer.Draw(world, view);
    EXPECT_EQ(drawer.texts().fontCount(), 0u) << "a frame sets nothing it does not show";
    drawer.Prepare(world, view);
    EXPECT_EQ(drawer.texts().fontCount(), 4u) << "two sizes, each plain and edged";
    EXPECT_EQ(drawer.texts().size(), 0u) << "nothing to show yet, so no text is set";
    number.text = "5";
    times.color.a = 1;
    drawer.Draw(world, view);
    EXPECT_EQ(drawer.texts().fontCount(), 4u) << "the shown labels open no font of their own";
    EXPECT_EQ(drawer.texts().size(), 2u);
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(canvas);
}

// A canvas of any shape with a camera 9 units wide and 16 high at 9:16, walls straddling both
// side edges, a floor straddling the bottom edge, a strip across the top edge the shape should
// have, and an interface panel anchored to the top-right corner.
TEST(ViewShapeTest, ViewFillsEveryPortraitShapeAndIsBandedBeyond) {
  struct Case {
    int w, h;
    float top;         // the world y of the screen's top edge
    int bandX, bandY;  // the view's offset in the canvas (from the top-left)
  } cases[] = {
      {540, 960, 8, 0, 0},    // 9:16
      {360, 840, 13, 0, 0},   // 9:21: more of the course above
      {480, 640, 4, 0, 0},    // 3:4: less
      {480, 480, 4, 60, 0},   // wider than 3:4: bands beside a 3:4 view
      {300, 800, 13, 0, 50},  // taller than 9:21: bands above and below a 9:21 view
  };
  constexpr Color kWall{0.9f, 0.1f, 0.1f, 1}, kFloor{0.1f, 0.1f, 0.9f, 1}, kTop{0.9f, 0.9f, 0.1f, 1},
      kPanel{0.1f, 0.9f, 0.1f, 1};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    SdlOptions o;
    o.windowed = false;
    o.audio = false;
    o.memoryStore = true;
    o.fixedFrameSeconds = 1.0f / 60;
    o.width = c.w;
    o.height = c.h;
    SdlPlatform platform(o);
    ASSERT_TRUE(platform.ok()) << platform.error();
    World world(platform);
    AddSquare(world.scenes().pictures());
    world.BeginBuild();
    auto& camObj = world.Create("Camera");
    camObj.localPosition = {0, 0, -10};
    auto& cam = camObj.Add<Camera>();
    cam.orthographicSize = 8;
    cam.clearColor = kBackground;
    auto strip = [&](const char* name, Vec3 at, Vec2 size, Color color) {
      auto& so = world.Create(name);
      so.localPosition = at;
      auto& sr = so.Add<SpriteRenderer>();
      sr.picture = {"square"};
      sr.size = size;
      sr.color = color;
    };
    strip("LeftWall", {-4.5f, 0, 0}, {0.6f, 40}, kWall);
    strip("RightWall", {4.5f, 0, 0}, {0.6f, 40}, kWall);
    strip("Floor", {0, -8, 0}, {6, 0.6f}, kFloor);
    strip("Top", {0, c.top, 0}, {6, 0.6f}, kTop);
    auto& panel = world.Create("Panel");
    auto& rect = panel.Add<UiRect>();
    rect.anchor = {1, 1};
    rect.pivot = {1, 1};
    rect.size = {120, 120};
    panel.Add<UiImage>().picture = {"square"};
    panel.Get<UiImage>()->color = kPanel;
    world.EndBuild();

    platform.CaptureNextFrame();
    world.Frame();
    const PixelImage& img = platform.lastFrame();
    ASSERT_EQ(img.width, c.w);  // the whole canvas, at the size asked
    ASSERT_EQ(img.height, c.h);
    const int vw = c.w - 2 * c.bandX, vh = c.h - 2 * c.bandY, x0 = c.bandX, y0 = c.bandY;
    auto at = [&](int x, int y) { return PixelAt(img, x, y); };
    EXPECT_RGB_NEAR(at(x0 + 1, y0 + vh / 2), Expect8(kWall), 2);
    EXPECT_RGB_NEAR(at(x0 + vw - 2, y0 + vh / 2), Expect8(kWall), 2);
    EXPECT_RGB_NEAR(at(x0 + vw / 2, y0 + vh - 2), Expect8(kFloor), 2);
    EXPECT_RGB_NEAR(at(x0 + vw / 2, y0 + 1), Expect8(kTop), 2);
    EXPECT_RGB_NEAR(at(x0 + vw / 2, y0 + vh / 2), Expect8(kBackground), 1);
    // The panel sits in the view's top-right corner, whatever its height.
    EXPECT_RGB_NEAR(at(x0 + vw - 2, y0 + 1), Expect8(kPanel), 2);
    EXPECT_RGB_NEAR(at(x0 + vw - 2, y0 + vh * 3 / 10), Expect8(kWall), 2);
    // Bands only beyond the shapes the view fills.
    const Rgb band = Expect8(SceneDrawer::kBorderColor);
    if (c.bandX > 0) {
      EXPECT_RGB_NEAR(at(c.bandX / 2, c.h / 2), band, 1);
      EXPECT_RGB_NEAR(at(c.w - 1 - c.bandX / 2, c.h / 2), band, 1);
    }
    if (c.bandY > 0) {
      EXPECT_RGB_NEAR(at(c.w / 2, c.bandY / 2), band, 1);
      EXPECT_RGB_NEAR(at(c.w / 2, c.h - 1 - c.bandY / 2), band, 1);
    }
  }
}

// A small software canvas for the picture cache to make its textures on.
class PictureCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(canvas, nullptr);
    renderer = SDL_CreateSoftwareRenderer(canvas);
    ASSERT_NE(renderer, nullptr);
  }
  void TearDown() override {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (canvas) SDL_FreeSurface(canvas);
  }
  SDL_Surface* canvas = nullptr;
  SDL_Renderer* renderer = nullptr;
};

// A picture wanted at a new size: the nearest size made stands in until the thread has made the
// new one, a picture never made is made at once, and an exact frame never takes a stand-in.
TEST_F(PictureCacheTest, ANewSizeIsMadeAsideWhileTheNearestStandsIn) {
  {
    PictureLibrary library;
    PictureRecipe dot;
    dot.tinted = {CircleShape({0, 0}, 1, Grey(1))};
    library.Add("dot", dot);
    PictureCache cache(renderer);
    auto width = [&](float size) {
      int w = 0;
      SDL_QueryTexture(cache.Get(library, "dot", size, size).tinted, nullptr, nullptr, &w, nullptr);
      return w;
    };
    EXPECT_EQ(width(64), 64);  // nothing to stand in: made now
    EXPECT_EQ(width(128), 64);
    int made = 0;  // adopted within a few seconds on the slowest machine
    for (int i = 0; i < 500 && made != 128; ++i) {
      SDL_Delay(10);
      cache.Adopt();
      made = width(128);
    }
    EXPECT_EQ(made, 128);
    EXPECT_EQ(width(250), 128);  // the nearest of those made
    cache.SetExact(true);
    EXPECT_EQ(width(512), 512);
  }
}

// A picture's prints: one per look, a few looks a frame (a colour changing every frame takes the
// layered copy), and the layers themselves still made when a layered copy is asked for.
TEST_F(PictureCacheTest, PrintsServeAFewLooksAFrameAndTheLayersStayAtHand) {
  {
    PictureLibrary library;
    PictureRecipe glossy, plain;
    glossy.tinted = {CircleShape({0, 0}, 1, Grey(1))};
    glossy.overlay = {CircleShape({0, 0.4f}, 0.3f, Grey(1, 0.6f))};
    plain.tinted = {CircleShape({0, 0}, 1, Grey(1))};
    library.Add("glossy", glossy);
    library.Add("plain", plain);
    PictureCache cache(renderer);
    cache.SetPrints(PictureCache::PrintMode::Layered);
    std::vector<SDL_Texture*> made;
    for (uint8_t red : {10, 20, 30, 40}) {
      SDL_Texture* t = cache.GetPrint(library, "glossy", 32, 32, {red, 0, 0}).texture;
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(std::count(made.begin(), made.end(), t), 0) << "a look of its own";
      made.push_back(t);
    }
    EXPECT_EQ(cache.GetPrint(library, "glossy", 32, 32, {10, 0, 0}).texture, made[0]) << "kept, not made again";
    EXPECT_EQ(cache.GetPrint(library, "glossy", 32, 32, {50, 0, 0}).texture, nullptr) << "a fifth look this frame";
    cache.EndFrame();
    EXPECT_NE(cache.GetPrint(library, "glossy", 32, 32, {50, 0, 0}).texture, nullptr) << "next frame it takes a slot";
    const auto layers = cache.Get(library, "glossy", 32, 32);
    EXPECT_NE(layers.tinted, nullptr);
    EXPECT_NE(layers.overlay, nullptr);
    // One layer is drawn as it is on a GPU: no print is kept for it.
    EXPECT_EQ(cache.GetPrint(library, "plain", 32, 32, {10, 0, 0}).texture, nullptr);
    EXPECT_NE(cache.Get(library, "plain", 32, 32).tinted, nullptr);
  }
}

// A scene warmed up while the player reads a prompt: what the warm-up made stays however long
// they take, and once the scene draws it for real it ages like anything else drawn.
TEST_F(PictureCacheTest, WhatAWarmUpMakesOutlastsTheWaitUntilItIsDrawn) {
  {
    PictureLibrary library;
    PictureRecipe dot;
    dot.tinted = {CircleShape({0, 0}, 1, Grey(1))};
    library.Add("dot", dot);
    library.Add("ring", dot);
    PictureCache pictures(renderer);
    TextCache texts(renderer, "");
    const bool font = !texts.fontPath().empty();
    int w = 0, h = 0;
    auto fetch = [&](const char* picture, const std::string& text) {
      EXPECT_NE(pictures.Get(library, picture, 32, 32).tinted, nullptr);
      if (font) {
        EXPECT_NE(texts.Get(text, 20, w, h), nullptr);
      }
    };
    auto wait = [&](int frames) {
      for (int i = 0; i < frames; ++i) {
        pictures.EndFrame();
        texts.EndFrame();
      }
    };
    pictures.SetPinning(true);
    texts.SetPinning(true);
    fetch("dot", "12");
    pictures.SetPinning(false);
    texts.SetPinning(false);
    fetch("ring", "34");  // drawn once, outside the warm-up
    wait(600);
    EXPECT_EQ(pictures.size(), 1u) << "the warmed picture stays, the other goes";
    if (font) {
      EXPECT_EQ(texts.size(), 1u) << "the warmed text stays, the other goes";
    }
    fetch("dot", "12");
    wait(600);
    EXPECT_EQ(pictures.size(), 0u);
    EXPECT_EQ(texts.size(), 0u);
  }
}

// A translucent veil over the whole view (drawn as strips on this renderer) blends evenly, to
// the edges and nowhere beyond what it covers.
TEST_F(SceneDrawingTest, AWideVeilBlendsEvenlyToItsEdges) {
  MakeCamera();
  constexpr Color kVeil{1, 1, 1, 0.5f};
  Sprite("Veil", "square", {0, 2, 0}, {40, 12}, kVeil);  // the top three quarters, and wider
  const PixelImage& img = Render();
  const Rgb under{static_cast<int>(std::lround((kBackground.r * 0.5f + 0.5f) * 255)),
                  static_cast<int>(std::lround((kBackground.g * 0.5f + 0.5f) * 255)),
                  static_cast<int>(std::lround((kBackground.b * 0.5f + 0.5f) * 255))};
  const Rgb clear{static_cast<int>(std::lround(kBackground.r * 255)),
                  static_cast<int>(std::lround(kBackground.g * 255)),
                  static_cast<int>(std::lround(kBackground.b * 255))};
  for (int x : {0, img.width / 2, img.width - 1}) {
    EXPECT_RGB_NEAR(AtPixel(img, x, 0), under, 3);
    EXPECT_RGB_NEAR(AtPixel(img, x, img.height / 2), under, 3);
    EXPECT_RGB_NEAR(AtPixel(img, x, img.height - 1), clear, 3);
  }
  // Every row down a column: no seam between the strips, and the edge where the veil ends.
  const int edge = img.height - 1 - static_cast<int>(world.mainCamera()->WorldToScreen({0, -4, 0}).y);
  for (int y = 0; y < img.height; ++y) {
    if (std::abs(y - edge) <= 1) continue;
    const Rgb want = y < edge ? under : clear;
    const Rgb got = AtPixel(img, img.width / 3, y);
    ASSERT_LE(std::abs(got.r - want.r) + std::abs(got.g - want.g) + std::abs(got.b - want.b), 6) << "row " << y;
  }
}

}  // namespace
}  // namespace gloop
