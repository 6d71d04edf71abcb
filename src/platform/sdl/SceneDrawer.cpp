#include "platform/sdl/SceneDrawer.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/Particles.h"
#include "platform/Platform.h"
#include "platform/Render.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace gloop {

namespace {

Uint8 To8(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255)); }

void SetDrawColor(SDL_Renderer* r, Color c) { SDL_SetRenderDrawColor(r, To8(c.r), To8(c.g), To8(c.b), To8(c.a)); }

}  // namespace

SceneDrawer::SceneDrawer(SDL_Renderer* renderer, const std::string& fontPath)
    : renderer_(renderer), pictures_(renderer), text_(renderer, fontPath) {}

SceneDrawer::~SceneDrawer() {
  if (bloomTarget_) SDL_DestroyTexture(bloomTarget_);
}

void SceneDrawer::DrawPicture(const std::string& name, const SDL_FRect& rect, double angle, SDL_RendererFlip flip,
                              Color c) {
  if (rect.w < 0.25f || rect.h < 0.25f || c.a <= 0) return;
  const PictureRecipe* recipe = library_->Find(name);
  if (!recipe) return;
  // A picture with a halo reaches past its rectangle, around the same centre.
  const float reach = std::max(1.0f, recipe->reach);
  const SDL_FRect dst{rect.x - rect.w * (reach - 1) * 0.5f, rect.y - rect.h * (reach - 1) * 0.5f, rect.w * reach,
                      rect.h * reach};
  auto t = pictures_.Get(*library_, name, dst.w, dst.h);
  if (!t.tinted) return;
  SDL_SetTextureColorMod(t.tinted, To8(c.r), To8(c.g), To8(c.b));
  SDL_SetTextureAlphaMod(t.tinted, To8(c.a));
  SDL_RenderCopyExF(renderer_, t.tinted, nullptr, &dst, angle, nullptr, flip);
  if (t.overlay) {
    SDL_SetTextureColorMod(t.overlay, 255, 255, 255);
    SDL_SetTextureAlphaMod(t.overlay, To8(c.a));
    SDL_RenderCopyExF(renderer_, t.overlay, nullptr, &dst, angle, nullptr, flip);
  }
  NoteGlow(name, dst, angle, flip, c);
}

void SceneDrawer::NoteGlow(const std::string& name, const SDL_FRect& dst, double angle, SDL_RendererFlip flip,
                           Color c) {
  if (!bloomOn_) return;
  Color excess{std::max(0.0f, c.r - 1), std::max(0.0f, c.g - 1), std::max(0.0f, c.b - 1), Clamp01(c.a)};
  if (excess.r + excess.g + excess.b < 0.01f) return;
  glows_.push_back({name, dst, angle, flip, excess});
}

void SceneDrawer::DrawText(const std::string& text, float pixels, float x, float y, TextAlign align, Color c) {
  int w = 0, h = 0;
  SDL_Texture* tex = text_.Get(text, pixels, w, h);
  if (!tex) return;
  float left = align == TextAlign::Left    ? x
               : align == TextAlign::Right ? x - static_cast<float>(w)
                                           : x - static_cast<float>(w) * 0.5f;
  SDL_FRect dst{left, y - static_cast<float>(h) * 0.5f, static_cast<float>(w), static_cast<float>(h)};
  SDL_SetTextureColorMod(tex, To8(c.r), To8(c.g), To8(c.b));
  SDL_SetTextureAlphaMod(tex, To8(c.a));
  SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
}

void SceneDrawer::DrawBloom(SDL_Rect view, float intensity) {
  if (glows_.empty()) return;
  const int bw = std::max(1, view.w / 4), bh = std::max(1, view.h / 4);
  if (!bloomTarget_ || bw != bloomW_ || bh != bloomH_) {
    if (bloomTarget_) SDL_DestroyTexture(bloomTarget_);
    bloomTarget_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, bw, bh);
    bloomW_ = bw;
    bloomH_ = bh;
    if (!bloomTarget_) return;
    SDL_SetTextureScaleMode(bloomTarget_, SDL_ScaleModeLinear);
  }
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  if (SDL_SetRenderTarget(renderer_, bloomTarget_) != 0) return;
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  // The glowing parts, a little larger than themselves, at a quarter of the resolution.
  for (const Glow& g : glows_) {
    float cx = (g.dst.x + g.dst.w * 0.5f) * 0.25f, cy = (g.dst.y + g.dst.h * 0.5f) * 0.25f;
    float w = g.dst.w * 0.25f * 1.35f + 1, h = g.dst.h * 0.25f * 1.35f + 1;
    SDL_FRect dst{cx - w * 0.5f, cy - h * 0.5f, w, h};
    Color c = g.color * std::max(0.0f, intensity);
    auto t = pictures_.Get(*library_, g.picture, w, h);
    if (!t.tinted) continue;
    SDL_SetTextureColorMod(t.tinted, To8(c.r), To8(c.g), To8(c.b));
    SDL_SetTextureAlphaMod(t.tinted, To8(g.color.a));
    SDL_RenderCopyExF(renderer_, t.tinted, nullptr, &dst, g.angle, nullptr, g.flip);
  }
  SDL_SetRenderTarget(renderer_, previous);
  SDL_RenderSetViewport(renderer_, &view);
  // Spread it: the soft copy added over the scene at a few offsets.
  SDL_SetTextureBlendMode(bloomTarget_, SDL_BLENDMODE_ADD);
  const float spread = static_cast<float>(view.h) / 160.0f;
  const float offsets[][3] = {{0, 0, 0.5f},
                              {spread, 0, 0.3f},
                              {-spread, 0, 0.3f},
                              {0, spread, 0.3f},
                              {0, -spread, 0.3f},
                              {2 * spread, 2 * spread, 0.15f},
                              {-2 * spread, -2 * spread, 0.15f},
                              {2 * spread, -2 * spread, 0.15f},
                              {-2 * spread, 2 * spread, 0.15f}};
  for (const auto& o : offsets) {
    SDL_FRect dst{o[0], o[1], static_cast<float>(view.w), static_cast<float>(view.h)};
    SDL_SetTextureAlphaMod(bloomTarget_, To8(o[2]));
    SDL_RenderCopyF(renderer_, bloomTarget_, nullptr, &dst);
  }
}

void SceneDrawer::DrawWorld(const std::vector<Item>& items, const Camera& cam, float vw, float vh) {
  // World points to view pixels, y down.
  auto toView = [&](Vec3 p) {
    Vec3 s = cam.WorldToScreen(p);
    return Vec2{s.x, vh - s.y};
  };
  const float upp = cam.unitsPerPixel();
  auto visible = [&](const SDL_FRect& r) {
    float m = std::max(r.w, r.h);
    return r.x + r.w * 0.5f + m > 0 && r.x + r.w * 0.5f - m < vw && r.y + r.h * 0.5f + m > 0 &&
           r.y + r.h * 0.5f - m < vh;
  };
  for (const Item& it : items) {
    const GameObject& o = it.c->gameObject();
    if (it.kind == Item::Kind::Sprite) {
      auto* s = static_cast<const SpriteRenderer*>(it.c);
      Vec3 scale = o.lossyScale();
      float w = s->size.x * scale.x / upp, h = s->size.y * scale.y / upp;
      int flip = (w < 0 ? SDL_FLIP_HORIZONTAL : 0) | (h < 0 ? SDL_FLIP_VERTICAL : 0);
      w = std::fabs(w);
      h = std::fabs(h);
      Vec2 c = toView(o.position());
      SDL_FRect dst{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
      if (!visible(dst)) continue;
      DrawPicture(s->picture.name, dst, -o.worldRotationZ(), static_cast<SDL_RendererFlip>(flip), s->finalColor());
    } else if (it.kind == Item::Kind::Particles) {
      auto* p = static_cast<const ParticleEmitter*>(it.c);
      for (const auto& part : p->particles()) {
        Vec3 wp = p->worldSpace ? part.position : o.TransformPoint(part.position);
        float d = std::fabs(part.size) / upp;
        Vec2 c = toView(wp);
        SDL_FRect dst{c.x - d * 0.5f, c.y - d * 0.5f, d, d};
        if (!visible(dst)) continue;
        DrawPicture(p->picture.name, dst, 0, SDL_FLIP_NONE, part.color);
      }
    } else {
      auto* t = static_cast<const TextLabel*>(it.c);
      Vec2 c = toView(o.position());
      DrawText(t->text, t->fontSize * std::fabs(o.lossyScale().y) / upp, c.x, c.y, t->align, t->color);
    }
  }
}

void SceneDrawer::Prepare(World& world, SDL_Rect view) {
  pictures_.SetPinning(true);
  Draw(world, view);
  pictures_.SetPinning(false);
}

void SceneDrawer::Draw(World& world, SDL_Rect view) {
  library_ = &world.scenes().pictures();
  SDL_RenderSetViewport(renderer_, nullptr);
  SetDrawColor(renderer_, kBorderColor);
  SDL_RenderClear(renderer_);
  SDL_RenderSetViewport(renderer_, &view);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);

  Camera* cam = world.mainCamera();
  if (cam && !cam->isActiveAndEnabled()) cam = nullptr;
  SetDrawColor(renderer_, cam ? Color{cam->clearColor.r, cam->clearColor.g, cam->clearColor.b, 1} : kDefaultBackground);
  SDL_Rect full{0, 0, view.w, view.h};
  SDL_RenderFillRect(renderer_, &full);

  // What there is to draw, in build order: the world under the interface, the interface, and
  // the world objects that fly over it.
  std::vector<Item> items, over, ui;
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
        if (!p->particles().empty())
          (p->overInterface ? over : items).push_back({Item::Kind::Particles, p->sortingOrder, seq, c});
      } else if (auto* t = dynamic_cast<const TextLabel*>(c)) {
        if (t->enabled()) items.push_back({Item::Kind::Text, t->sortingOrder, seq, c});
      } else if (auto* b = dynamic_cast<const Bloom*>(c)) {
        if (b->enabled() && (!bloom || o == (cam ? &cam->gameObject() : nullptr))) bloom = b;
      }
    }
  }
  auto byOrder = [](const Item& a, const Item& b) { return a.order != b.order ? a.order < b.order : a.seq < b.seq; };
  std::stable_sort(items.begin(), items.end(), byOrder);
  std::stable_sort(over.begin(), over.end(), byOrder);
  // The interface in the engine's drawing order: by hierarchy and sibling order.
  for (const Component* c : UiDrawList(world))
    ui.push_back({dynamic_cast<const UiImage*>(c) ? Item::Kind::UiImage : Item::Kind::UiLabel, 0, 0, c,
                  c->gameObject().Get<UiRect>()});

  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  const float vw = static_cast<float>(view.w), vh = static_cast<float>(view.h);
  // The world, each part with its own glow; the interface itself does not glow.
  auto drawWorld = [&](const std::vector<Item>& list) {
    bloomOn_ = bloom != nullptr && cam != nullptr;
    glows_.clear();
    if (cam && cam->unitsPerPixel() > 0) {
      DrawWorld(list, *cam, vw, vh);
      if (bloomOn_) DrawBloom(view, bloom->intensity);
    }
    bloomOn_ = false;
  };
  drawWorld(items);

  // The interface layer, laid out on the view.
  const Vec2 screen{vw, vh};
  const float k = vw / kUiReferenceWidth;
  for (const Item& it : ui) {
    // A pressed button and what it holds are drawn a little smaller and darker.
    UiRect::Rect r = it.rect->DrawnRect(screen);
    SDL_FRect dst{r.x, vh - (r.y + r.h), r.w, r.h};
    if (it.kind == Item::Kind::UiImage) {
      auto* img = static_cast<const UiImage*>(it.c);
      Color c = img->color;
      if (it.rect->drawnPressed()) c = {c.r * kUiPressedShade, c.g * kUiPressedShade, c.b * kUiPressedShade, c.a};
      DrawPicture(img->picture.name, dst, 0, SDL_FLIP_NONE, c);
    } else {
      auto* l = static_cast<const UiLabel*>(it.c);
      float x = l->align == TextAlign::Left    ? dst.x
                : l->align == TextAlign::Right ? dst.x + dst.w
                                               : dst.x + dst.w * 0.5f;
      // Text grows and shrinks with its element's scale (a pulse), set afresh at that size.
      const float scale = it.rect->size.y > 0 ? std::fabs(r.h) / (it.rect->size.y * k) : 1;
      DrawText(l->text, l->fontSize * k * scale, x, dst.y + dst.h * 0.5f, l->align, l->color);
    }
  }
  if (!over.empty()) drawWorld(over);
  pictures_.EndFrame();
  text_.EndFrame();
  SDL_RenderSetViewport(renderer_, nullptr);
}

}  // namespace gloop
