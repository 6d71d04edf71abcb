/*
 * Turns the live state of a world into flat lists of drawing operations in view pixels. Build
 * gathers enabled sprites and texts, and emitters that hold particles, into two lists, sorts them,
 * and has LayOutWorld place them through the main camera; interface elements come already ordered
 * from uiOrder_ and need no camera. The operations point at the names and texts inside the
 * components, so they go stale when the world changes. The lists are members cleared on each call,
 * so a builder holds one frame at a time. RasterSizeFor stands apart and picks the pixel size a
 * picture is rasterised at.
 */
#include "platform/DrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/Art.h"
#include "platform/Camera.h"
#include "platform/Particles.h"
#include "platform/Render.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace gloop {

namespace {

using Item = DrawFrameBuilder::Item;

// World items in list order through `cam` on a view `vw` x `vh` pixels.
void LayOutWorld(const std::vector<Item>& items, const Camera& cam, float vw, float vh, std::vector<DrawOp>& out) {
  // The camera's y counts up from the bottom and the view's down from the top: on a view 720 high,
  // 700 becomes 20.
  auto toView = [&](Vec3 p) {
    Vec3 s = cam.WorldToScreen(p);
    return Vec2{s.x, vh - s.y};
  };
  const float upp = cam.unitsPerPixel();
  // The margin about the centre is the longer side, which exceeds the half-diagonal, so a sprite
  // turned by any angle is kept while part of it shows. A 100 x 20 picture centred at x = -90
  // passes, as -90 + 100 > 0; at -100 it is dropped.
  auto visible = [&](float x, float y, float w, float h) {
    float m = std::max(w, h);
    return x + w * 0.5f + m > 0 && x + w * 0.5f - m < vw && y + h * 0.5f + m > 0 && y + h * 0.5f - m < vh;
  };
  for (const Item& it : items) {
    const GameObject& o = it.c->gameObject();
    if (it.kind == Item::Kind::Sprite) {
      auto* s = static_cast<const SpriteRenderer*>(it.c);
      Vec3 scale = o.lossyScale();
      float w = s->size.x * scale.x / upp, h = s->size.y * scale.y / upp;
      DrawOp op;
      // A negative scale mirrors the sprite, so the signs are read before fabs removes them.
      op.flipX = w < 0;
      op.flipY = h < 0;
      w = std::fabs(w);
      h = std::fabs(h);
      Vec2 c = toView(o.position());
      if (!visible(c.x - w * 0.5f, c.y - h * 0.5f, w, h)) continue;
      op.name = &s->picture.name;
      op.x = c.x - w * 0.5f;
      op.y = c.y - h * 0.5f;
      op.w = w;
      op.h = h;
      op.angle = -o.worldRotationZ();
      op.color = s->finalColor();
      out.push_back(op);
    } else if (it.kind == Item::Kind::Particles) {
      auto* p = static_cast<const ParticleEmitter*>(it.c);
      for (const auto& part : p->particles()) {
        Vec3 wp = p->worldSpace ? part.position : o.TransformPoint(part.position);
        // The object's scale can move a local particle but does not resize it: only the particle's
        // own size counts.
        float d = std::fabs(part.size) / upp;
        Vec2 c = toView(wp);
        if (!visible(c.x - d * 0.5f, c.y - d * 0.5f, d, d)) continue;
        DrawOp op;
        op.name = &p->picture.name;
        op.x = c.x - d * 0.5f;
        op.y = c.y - d * 0.5f;
        op.w = op.h = d;
        op.color = part.color;
        out.push_back(op);
      }
    } else {
      // Text skips the visibility test, since its height and anchor are worked out here but not
      // its width.
      auto* t = static_cast<const TextLabel*>(it.c);
      Vec2 c = toView(o.position());
      DrawOp op;
      op.kind = DrawOp::Kind::Text;
      op.name = &t->text;
      op.pixels = t->fontSize * std::fabs(o.lossyScale().y) / upp;
      op.x = c.x;
      op.y = c.y;
      op.align = t->align;
      op.color = t->color;
      out.push_back(op);
    }
  }
}

// The clamp follows the rounding, so a limit wins over the step: with step 16, 33 gives 48, while
// 600 under a limit of 512 gives 512. A negative size counts as zero and comes out as `lo`.
int RoundUp(float v, int step, int lo, int hi) {
  int n = static_cast<int>(std::ceil(std::max(0.0f, v) / static_cast<float>(step))) * step;
  return std::clamp(n, lo, hi);
}

}  // namespace

RasterSize RasterSizeFor(const PictureRecipe& recipe, float w, float h, int shapeStep) {
  if (recipe.keepsShape) {
    // Rounded to the nearest step, not up, so a copy one texel to a pixel stays within half of one.
    auto size = [&](float v) {
      return shapeStep == 1 ? std::clamp(static_cast<int>(std::lround(v)), 2, 2048) : RoundUp(v, shapeStep, 2, 2048);
    };
    return {size(w), size(h)};
  }
  // Both sides follow the longer one: 100 x 40 gives 112 x 112.
  const int side = RoundUp(std::max(w, h), 16, 16, 512);
  return {side, side};
}

DrawFrameBuilder::DrawFrameBuilder() {
  constexpr size_t kWorldRoom = 1024, kInterfaceRoom = 256;
  items_.reserve(kWorldRoom);
  frame_.world.reserve(kWorldRoom);
  over_.reserve(kInterfaceRoom);
  frame_.over.reserve(kInterfaceRoom);
  frame_.interface.reserve(kInterfaceRoom);
}

const DrawFrame& DrawFrameBuilder::Build(const World& world, float vw, float vh) {
  DrawFrame& frame = frame_;
  frame.world.clear();
  frame.interface.clear();
  frame.over.clear();
  frame.bloom = false;
  frame.bloomIntensity = 1;
  Camera* cam = world.mainCamera();
  // A camera that is switched off counts as none: the background falls back and both world lists
  // stay empty, but the interface is still laid out.
  if (cam && !cam->isActiveAndEnabled()) cam = nullptr;
  frame.background = cam ? Color{cam->clearColor.r, cam->clearColor.g, cam->clearColor.b, 1} : kNoCameraBackground;

  // What there is to draw, in build order: the world under the interface, the interface, and
  // the world objects that fly over it.
  std::vector<Item>&items = items_, &over = over_;
  items.clear();
  over.clear();
  const Bloom* bloom = nullptr;
  size_t seq = 0;
  for (GameObject* o : world.objects()) {
    if (!o->activeInHierarchy()) continue;
    for (const auto& comp : o->components()) {
      const Component* c = comp.get();
      ++seq;
      if (auto* s = dynamic_cast<const SpriteRenderer*>(c)) {
        if (s->enabled()) (s->overInterface ? over : items).push_back({Item::Kind::Sprite, s->sortingOrder, seq, c});
      } else if (auto* p = dynamic_cast<const ParticleEmitter*>(c)) {
        // An emitter is judged by its particles and not by enabled(), so a disabled one still
        // shows those it has.
        if (!p->particles().empty())
          (p->overInterface ? over : items).push_back({Item::Kind::Particles, p->sortingOrder, seq, c});
      } else if (auto* t = dynamic_cast<const TextLabel*>(c)) {
        if (t->enabled()) items.push_back({Item::Kind::Text, t->sortingOrder, seq, c});
      } else if (auto* b = dynamic_cast<const Bloom*>(c)) {
        // The first enabled Bloom stands unless one on the main camera's own object turns up and
        // replaces it.
        if (b->enabled() && (!bloom || o == (cam ? &cam->gameObject() : nullptr))) bloom = b;
      }
    }
  }
  auto byOrder = [](const Item& a, const Item& b) { return a.order != b.order ? a.order < b.order : a.seq < b.seq; };
  // The sequence number breaks ties, so the sort needs no buffer of its own as a stable one would.
  std::sort(items.begin(), items.end(), byOrder);
  std::sort(over.begin(), over.end(), byOrder);

  // LayOutWorld divides by unitsPerPixel, so a camera whose value is not above zero shows no
  // world.
  frame.worldVisible = cam && cam->unitsPerPixel() > 0;
  frame.bloom = frame.worldVisible && bloom;
  if (bloom) frame.bloomIntensity = bloom->intensity;
  if (frame.worldVisible) {
    LayOutWorld(items, *cam, vw, vh, frame.world);
    LayOutWorld(over, *cam, vw, vh, frame.over);
  }

  // The interface in the engine's drawing order (hierarchy and sibling order), on the view.
  const Vec2 screen{vw, vh};
  const float k = vw / kUiReferenceWidth;
  for (const Component* c : uiOrder_.DrawList(world)) {
    const UiRect* rect = c->gameObject().Get<UiRect>();
    // A pressed button and what it holds are drawn a little smaller and darker.
    UiRect::Rect r = rect->DrawnRect(screen);
    DrawOp op;
    op.x = r.x;
    // The rectangle's y is its bottom edge, counted upwards: on a view 720 high, y 20 and height
    // 50 put the top at 650.
    op.y = vh - (r.y + r.h);
    op.w = r.w;
    op.h = r.h;
    if (auto* img = dynamic_cast<const UiImage*>(c)) {
      Color col = img->color;
      if (rect->drawnPressed())
        col = {col.r * kUiPressedShade, col.g * kUiPressedShade, col.b * kUiPressedShade, col.a};
      op.name = &img->picture.name;
      op.color = col;
    } else {
      // The cast relies on the list holding only images and labels; another kind of element needs
      // its own branch before this one.
      auto* l = static_cast<const UiLabel*>(c);
      op.kind = DrawOp::Kind::Text;
      op.name = &l->text;
      op.x = l->align == TextAlign::Left ? r.x : l->align == TextAlign::Right ? r.x + r.w : r.x + r.w * 0.5f;
      op.y = vh - (r.y + r.h) + r.h * 0.5f;
      // Text grows and shrinks with its element's scale (a pulse), set afresh at that size.
      const float scale = rect->size.y > 0 ? std::fabs(r.h) / (rect->size.y * k) : 1;
      // With k = 2, an element 50 high drawn 90 pixels high has scale 0.9, so a font size of 20
      // becomes 36 pixels.
      op.pixels = l->fontSize * k * scale;
      op.align = l->align;
      op.color = l->color;
    }
    frame.interface.push_back(op);
  }
  return frame;
}

}  // namespace gloop
