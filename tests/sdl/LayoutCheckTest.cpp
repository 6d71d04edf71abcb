// The interface looks finished on every phone: each moment the screenshots show, played at 9:16,
// 9:21 and 3:4, has no two visible elements on top of each other unless one is declared
// stacked, no text wider or taller than its box or reaching past the screen's safe edges, and
// no text smaller than a phone can show legibly. Text is measured as the window sets it, in
// DejaVu Sans through SDL2_ttf.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Platform.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "platform/headless/HeadlessPlatform.h"
#include "sim/SimRunner.h"
#include "sim/SimScript.h"
#include "platform/sdl/TextCache.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "scenes/UiPlace.h"

namespace gloop {
namespace {

// A phone of 390 CSS pixels across: the texts' least line heights there.
constexpr float kPhoneCssWidth = 390;
constexpr float kLeastCss = 12, kLeastCssToPlay = 16;
// Touching edges and anti-aliased rims are not overlaps.
constexpr float kSlack = 1;

struct Shape {
  const char* name;
  Vec2 pixels;
};
constexpr Shape kShapes[] = {{"9:16", {1080, 1920}}, {"9:21", {1080, 2520}}, {"3:4", {1080, 1440}}};

// Measures text as the window's text cache sets it: the texture it would draw.
class TextMeasure {
 public:
  TextMeasure() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA8888);
    renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    if (renderer_) cache_ = std::make_unique<TextCache>(renderer_, "");
  }
  ~TextMeasure() {
    cache_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  // The width in pixels of `text` set `pixels` high; negative when nothing could set it.
  float Width(const std::string& text, float pixels) {
    int w = 0, h = 0;
    if (!cache_ || !cache_->Get(text, pixels, w, h)) return -1;
    return static_cast<float>(w);
  }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<TextCache> cache_;
};

struct Box {
  float x0, y0, x1, y1;
};

bool Overlap(const Box& a, const Box& b) {
  return std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > kSlack && std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > kSlack;
}

// Something the layer draws this frame: a picture or a line of text, and the box it covers.
struct Drawn {
  const UiRect* rect;
  const UiLabel* label;  // null for a picture
  Box box;
};

const UiRect* StackScope(const UiRect* r) {
  for (; r; r = r->parentRect())
    if (r->stacked) return r;
  return nullptr;
}

bool Holds(const GameObject& outer, const GameObject& inner) {
  for (const GameObject* o = &inner; o; o = o->parent())
    if (o == &outer) return true;
  return false;
}

// Everything wrong with the interface of `world` as it stands.
std::vector<std::string> CheckLayout(World& world, TextMeasure& measure) {
  std::vector<std::string> found;
  const Vec2 screen = world.platform().ScreenSize();
  const SafeInsets safe = world.platform().SafeArea();
  const Box safeBox{safe.left, safe.bottom, screen.x - safe.right, screen.y - safe.top};
  const float k = screen.x / kUiReferenceWidth;
  UiDrawOrder order;
  std::vector<Drawn> drawn;
  for (const Component* c : order.DrawList(world)) {
    const GameObject& o = c->gameObject();
    if (o.destroyed()) continue;
    const UiRect* rect = o.Get<UiRect>();
    const UiRect::Rect r = rect->DrawnRect(screen);
    if (r.w <= 0 || r.h <= 0) continue;
    if (const auto* img = dynamic_cast<const UiImage*>(c)) {
      if (img->color.a <= 0.02f || img->picture.name.empty()) continue;
      const Box box{r.x, r.y, r.x + r.w, r.y + r.h};
      // A picture may lie under the unsafe edges (a band), not past the screen, unless it is a
      // backdrop, which covers it.
      if (!rect->stacked && (box.x0 < -kSlack || box.y0 < -kSlack || box.x1 > screen.x + kSlack ||
                                box.y1 > screen.y + kSlack))
        found.push_back(o.Path() + " is cut by the screen's edge");
      drawn.push_back({rect, nullptr, box});
      continue;
    }
    const auto* label = static_cast<const UiLabel*>(c);
    if (label->color.a <= 0.02f || label->text.empty()) continue;
    const float scale = rect->size.y > 0 ? r.h / (rect->size.y * k) : 1;
    const float pixels = label->fontSize * k * scale;
    const float w = measure.Width(label->text, pixels);
    if (w < 0) {
      found.push_back("no font could set \"" + label->text + "\"");
      continue;
    }
    const float x0 = label->align == TextAlign::Left    ? r.x
                     : label->align == TextAlign::Right ? r.x + r.w - w
                                                        : r.x + (r.w - w) * 0.5f;
    const float cy = r.y + r.h * 0.5f;
    const Box text{x0, cy - pixels * 0.5f, x0 + w, cy + pixels * 0.5f};
    const std::string name = o.Path() + " \"" + label->text + "\"";
    // Only a steady text counts: one caught mid-pulse, mid-press or mid-fade is judged when it
    // settles. A grid shrunk to fit its screen is steady: that is how it stays.
    bool steady = label->color.a > 0.99f && !rect->drawnPressed();
    for (const UiRect* e = rect; e; e = e->parentRect())
      if (std::fabs(e->scale.x - 1) > 0.01f || std::fabs(e->scale.y - 1) > 0.01f) steady = false;
    if (steady && w > r.w + kSlack)
      found.push_back(name + " is wider than its box (" + std::to_string(std::lround(w)) + " > " +
                      std::to_string(std::lround(r.w)) + " px)");
    if (steady && pixels > r.h + kSlack) found.push_back(name + " is taller than its box");
    if (text.x0 < safeBox.x0 - kSlack || text.x1 > safeBox.x1 + kSlack || text.y0 < safeBox.y0 - kSlack ||
        text.y1 > safeBox.y1 + kSlack)
      found.push_back(name + " reaches past the screen's safe edges");
    const float css = pixels * kPhoneCssWidth / screen.x;
    const float least = label->mustRead ? kLeastCssToPlay : kLeastCss;
    if (steady && css < least - 0.05f) {
      std::ostringstream why;
      why.precision(3);
      why << name << " is " << css << " CSS px high, under " << least;
      found.push_back(why.str());
    }
    drawn.push_back({rect, label, text});
  }
  for (size_t i = 0; i < drawn.size(); ++i)
    for (size_t j = i + 1; j < drawn.size(); ++j) {
      const Drawn &a = drawn[i], &b = drawn[j];
      const GameObject &ao = a.rect->gameObject(), &bo = b.rect->gameObject();
      // What an element holds sits on it by design, as a stacked element sits on what it covers.
      if (Holds(ao, bo) || Holds(bo, ao) || StackScope(a.rect) != StackScope(b.rect)) continue;
      if (!Overlap(a.box, b.box)) continue;
      auto what = [](const Drawn& d) {
        return d.rect->gameObject().Path() + (d.label ? " \"" + d.label->text + "\"" : "");
      };
      found.push_back(what(a) + " overlaps " + what(b));
    }
  return found;
}

struct Shot {
  std::string script, name;
  int64_t frame;
};

// "# shot NAME FRAME" alone: a picture of the interface at that frame. A shot line that says more
// is taken at a shape of its own and left out here.
bool PlainShotLine(const std::string& s, std::string& name, int64_t& frame) {
  std::istringstream in(s);
  std::string hash, word, more;
  if (!(in >> hash >> word >> name >> frame) || hash != "#" || word != "shot") return false;
  return !(in >> more);
}

std::vector<Shot> Shots() {
  std::vector<Shot> shots;
  const std::filesystem::path dir = std::filesystem::path(GLOOP_SOURCE_DIR) / "docs" / "screenshots";
  std::vector<std::filesystem::path> sims;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().extension() == ".sim") sims.push_back(e.path());
  std::sort(sims.begin(), sims.end());
  for (const auto& p : sims) {
    std::ifstream in(p);
    std::string name;
    int64_t frame = 0;
    for (std::string s; std::getline(in, s);)
      if (PlainShotLine(s, name, frame)) shots.push_back({p.string(), name, frame});
  }
  return shots;
}

std::vector<std::string> CheckShot(const Shot& shot, Vec2 screen, SafeInsets safe, TextMeasure& measure) {
  std::ifstream in(shot.script);
  std::stringstream text;
  text << in.rdbuf();
  SimScript script;
  SimParseError error;
  EXPECT_TRUE(ParseSimScript(text.str(), script, error)) << shot.script << ":" << error.line << ": " << error.message;
  script.screen = screen;
  script.safeArea = safe;
  std::vector<std::string> found;
  bool seen = false;
  std::ostringstream dumps, remarks;
  RunSimScript(script, RegisterGameScenes, dumps, remarks, nullptr, [&](World& world, int64_t frame) {
    if (frame != shot.frame) return;
    seen = true;
    found = CheckLayout(world, measure);
  });
  EXPECT_TRUE(seen) << shot.name << ": the script ends before frame " << shot.frame;
  EXPECT_EQ(remarks.str(), "") << shot.name;
  return found;
}

TEST(LayoutCheck, EveryScreenshotMomentLaysOutCleanlyAtEveryShape) {
  TextMeasure measure;
  const auto shots = Shots();
  ASSERT_GT(shots.size(), 10u) << "the screenshot scripts were not found";
  std::vector<std::string> all;
  for (const Shot& shot : shots)
    for (const Shape& shape : kShapes)
      for (const std::string& f : CheckShot(shot, shape.pixels, {}, measure))
        all.push_back(shot.name + " at " + shape.name + ": " + f);
  std::string list;
  for (const auto& f : all) list += "  " + f + "\n";
  EXPECT_TRUE(all.empty()) << all.size() << " faults:\n" << list;
}

// A phone's notch and home indicator: the interface keeps inside them as well.
TEST(LayoutCheck, TheInterfaceKeepsInsideAPhonesSafeEdges) {
  TextMeasure measure;
  const SafeInsets notch{0, 140, 0, 100};
  for (const Shot& shot : Shots()) {
    if (shot.name != "title" && shot.name != "hanging" && shot.name != "shop" && shot.name != "pause-panel") continue;
    const auto found = CheckShot(shot, {1080, 2340}, notch, measure);
    std::string list;
    for (const auto& f : found) list += "  " + f + "\n";
    EXPECT_TRUE(found.empty()) << shot.name << ":\n" << list;
  }
}

// The check itself finds what it is for: a label wider than its box, text past the screen, an
// overlap of two loose elements, and tiny print; and leaves a stacked panel and what an element
// holds alone.
TEST(LayoutCheck, FindsOverlapsCutTextAndTinyPrint) {
  struct Case {
    const char* what;
    std::function<void(World&)> build;
    std::vector<std::string> expect;  // parts of the findings, in order
  };
  // Placed as the scenes place theirs, in full white.
  static constexpr Color kShown{1, 1, 1, 1};
  auto label = [](World& w, const char* name, UiPlace p, const char* text, GameObject* parent = nullptr) -> UiRect& {
    auto& o = w.Create(name, parent);
    scene_kit::PlacedLabel(o, p, kShown, text);
    return *o.Get<UiRect>();
  };
  auto image = [](World& w, const char* name, UiPlace p, GameObject* parent = nullptr) -> UiRect& {
    auto& o = w.Create(name, parent);
    auto& r = scene_kit::Place(o, p);
    scene_kit::Image(o, "square", kShown);
    return r;
  };
  const std::vector<Case> cases = {
      {"a clean pair", [&](World& w) {
         label(w, "A", {{0.5f, 0.5f}, {0, 200}, {900, 100}, 80}, "Hello");
         label(w, "B", {{0.5f, 0.5f}, {0, -200}, {900, 100}, 80}, "World");
       }, {}},
      {"a label wider than its box", [&](World& w) {
         label(w, "Wide", {{0.5f, 0.5f}, {0, 0}, {200, 100}, 80}, "Much too long a line");
       }, {"Wide \"Much too long a line\" is wider than its box"}},
      {"text past the top edge", [&](World& w) {
         label(w, "High", {{0.5f, 1}, {0, 0}, {900, 100}, 80}, "Up here");
       }, {"reaches past the screen's safe edges"}},
      {"a picture cut by the top edge", [&](World& w) {
         image(w, "Logo", {{0.5f, 1}, {0, 0}, {200, 200}, 0});
       }, {"Logo is cut by the screen's edge"}},
      {"two loose elements on each other", [&](World& w) {
         image(w, "Icon", {{0.5f, 0.5f}, {0, 0}, {100, 100}, 0});
         label(w, "Price", {{0.5f, 0.5f}, {20, 0}, {300, 100}, 80}, "2000");
       }, {"Icon overlaps Price \"2000\""}},
      {"tiny print", [&](World& w) {
         label(w, "Small", {{0.5f, 0.5f}, {0, 0}, {900, 40}, 25}, "Fine print");
       }, {"Small \"Fine print\" is 9.03 CSS px high, under 12"}},
      {"a stacked panel and what a card holds", [&](World& w) {
         label(w, "Under", {{0.5f, 0.5f}, {0, 0}, {900, 100}, 80}, "Beneath");
         auto& panel = image(w, "Panel", {{0.5f, 0.5f}, {0, 0}, {1000, 600}, 0});
         panel.stacked = true;
         label(w, "OnPanel", {{0.5f, 0.5f}, {0, 0}, {900, 100}, 80}, "On top", &panel.gameObject());
       }, {}},
  };
  TextMeasure measure;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessPlatform platform;
    World world(platform);
    c.build(world);
    const auto found = CheckLayout(world, measure);
    ASSERT_EQ(found.size(), c.expect.size()) << (found.empty() ? "" : found[0]);
    for (size_t i = 0; i < found.size(); ++i) EXPECT_NE(found[i].find(c.expect[i]), std::string::npos) << found[i];
  }
}

}  // namespace
}  // namespace gloop
