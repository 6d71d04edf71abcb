#include "platform/web/CanvasDrawer.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>

#include "platform/Art.h"
#include "platform/CacheAging.h"
#include "platform/Render.h"
#include "platform/ShapeRasterizer.h"
#include "platform/SimulatedVideo.h"
#include "platform/World.h"

namespace gloop {

namespace {

// clang-format off
EM_JS(void, gloop_canvas_open, (const char* selector), {
  const canvas = document.querySelector(UTF8ToString(selector));
  Module.gloopCanvas = {
    canvas: canvas,
    ctx: canvas.getContext('2d'),
    tints: new Map(),
    images: [null],
    free: [],
  };
});

// Straight-alpha RGBA pixels into a bitmap of the page; returns its id.
EM_JS(int, gloop_canvas_image, (const uint8_t* rgba, int w, int h), {
  const g = Module.gloopCanvas;
  const c = document.createElement('canvas');
  c.width = w;
  c.height = h;
  const data = new ImageData(new Uint8ClampedArray(HEAPU8.subarray(rgba, rgba + w * h * 4)), w, h);
  c.getContext('2d').putImageData(data, 0, 0);
  const id = g.free.length ? g.free.pop() : g.images.length;
  g.images[id] = c;
  return id;
});

EM_JS(void, gloop_canvas_drop, (int id), {
  const g = Module.gloopCanvas;
  g.images[id] = null;
  g.free.push(id);
  // Its tinted copies go with it (the id is given out again).
  for (const k of g.tints.keys())
    if (Math.floor(k / 16777216) === id) g.tints.delete(k);
});

EM_JS(void, gloop_canvas_begin, (float br, float bg, float bb, float cr, float cg, float cb, int x, int y, int w, int h), {
  const g = Module.gloopCanvas;
  const ctx = g.ctx;
  const css = (r, gr, b) => 'rgb(' + Math.round(r * 255) + ',' + Math.round(gr * 255) + ',' + Math.round(b * 255) + ')';
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.globalAlpha = 1;
  ctx.globalCompositeOperation = 'source-over';
  ctx.shadowBlur = 0;
  ctx.fillStyle = css(br, bg, bb);
  ctx.fillRect(0, 0, g.canvas.width, g.canvas.height);
  ctx.save();
  ctx.beginPath();
  ctx.rect(x, y, w, h);
  ctx.clip();
  ctx.translate(x, y);
  ctx.fillStyle = css(cr, cg, cb);
  ctx.fillRect(0, 0, w, h);
  ctx.imageSmoothingEnabled = true;
  ctx.imageSmoothingQuality = 'high';
});

EM_JS(void, gloop_canvas_end, (), {
  Module.gloopCanvas.ctx.restore();
  if (!Module.gloopFirstFrameAt) Module.gloopFirstFrameAt = performance.now();
});

// A picture centred on its rectangle, turned clockwise by `angle` degrees and mirrored, its tinted
// layer multiplied by r, g, b (each at most 1) and both layers faded by a. With `glow` the
// picture is added to what is there, blurred by `blur` pixels, as light.
EM_JS(void, gloop_canvas_picture, (int tinted, int overlay, float x, float y, float w, float h, float angle,
                                   int flipX, int flipY, float r, float gr, float b, float a, float blur), {
  const g = Module.gloopCanvas;
  const ctx = g.ctx;
  const img = g.images[tinted];
  if (!img) return;
  const R = Math.round(r * 255), G = Math.round(gr * 255), B = Math.round(b * 255);
  let src = img;
  if (R < 255 || G < 255 || B < 255) {
    // A tinted copy, made once for each colour a picture is drawn in: the colours multiplied on
    // a canvas of its own, then cut back to the picture's own alpha.
    const key = tinted * 16777216 + R * 65536 + G * 256 + B;
    src = g.tints.get(key);
    if (!src) {
      if (g.tints.size > 600) g.tints.clear();
      src = document.createElement('canvas');
      src.width = img.width;
      src.height = img.height;
      const sctx = src.getContext('2d');
      sctx.drawImage(img, 0, 0);
      sctx.globalCompositeOperation = 'multiply';
      sctx.fillStyle = 'rgb(' + R + ',' + G + ',' + B + ')';
      sctx.fillRect(0, 0, img.width, img.height);
      sctx.globalCompositeOperation = 'destination-in';
      sctx.drawImage(img, 0, 0);
      g.tints.set(key, src);
    }
  }
  ctx.save();
  ctx.translate(x + w / 2, y + h / 2);
  if (angle) ctx.rotate(angle * Math.PI / 180);
  if (flipX || flipY) ctx.scale(flipX ? -1 : 1, flipY ? -1 : 1);
  ctx.globalAlpha = Math.max(0, Math.min(1, a));
  if (blur > 0) {
    ctx.globalCompositeOperation = 'lighter';
    ctx.shadowBlur = blur;
    ctx.shadowColor = 'rgba(' + R + ',' + G + ',' + B + ',1)';
  }
  ctx.drawImage(src, 0, 0, img.width, img.height, -w / 2, -h / 2, w, h);
  const over = overlay ? g.images[overlay] : null;
  if (over && blur <= 0) ctx.drawImage(over, 0, 0, over.width, over.height, -w / 2, -h / 2, w, h);
  ctx.restore();
});

// A line of text in white letters tinted by the colour, in a dark edge with a soft drop shadow.
// `align`: 0 left, 1 centre, 2 right of x; y is the line's middle.
EM_JS(void, gloop_canvas_text, (const char* text, float size, float x, float y, int align, float r, float gr, float b, float a), {
  const ctx = Module.gloopCanvas.ctx;
  const s = UTF8ToString(text);
  const em = Math.max(4, Math.min(400, Math.round(size)));
  const edge = Math.max(1, Math.round(em / 12)), drop = Math.max(1, Math.round(em / 16));
  ctx.save();
  ctx.font = em + 'px GloopText, "DejaVu Sans", sans-serif';
  ctx.textAlign = align === 0 ? 'left' : align === 2 ? 'right' : 'center';
  ctx.textBaseline = 'middle';
  ctx.lineJoin = 'round';
  ctx.lineWidth = edge * 2;
  const alpha = Math.max(0, Math.min(1, a));
  ctx.strokeStyle = 'rgba(0,0,0,' + 0.4 * alpha + ')';
  ctx.strokeText(s, x, y + drop);
  ctx.strokeStyle = 'rgba(0,0,0,' + 0.85 * alpha + ')';
  ctx.strokeText(s, x, y);
  const c = (v) => Math.round(Math.max(0, Math.min(1, v)) * 255);
  ctx.fillStyle = 'rgba(' + c(r) + ',' + c(gr) + ',' + c(b) + ',' + alpha + ')';
  ctx.fillText(s, x, y);
  ctx.restore();
});

// The simulated video over the view (view pixels, top-left origin), as the desktop draws it.
EM_JS(void, gloop_canvas_video, (int x, int y, int vw, int vh, float elapsed, float length), {
  const ctx = Module.gloopCanvas.ctx;
  const k = vw / 1080;
  const fill = (fx, fy, w, h, r, gr, b, a) => {
    ctx.fillStyle = 'rgba(' + r + ',' + gr + ',' + b + ',' + (a === undefined ? 1 : a / 255) + ')';
    ctx.fillRect(fx, fy, w, h);
  };
  const text = (s, px, cx, cy, r, gr, b) => {
    ctx.font = Math.round(px * k / 1.16) + 'px GloopText, "DejaVu Sans", sans-serif';
    ctx.textAlign = 'center';
    ctx.textBaseline = 'middle';
    ctx.fillStyle = 'rgb(' + r + ',' + gr + ',' + b + ')';
    ctx.fillText(s, cx, cy);
  };
  ctx.save();
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.translate(x, y);
  fill(0, 0, vw, vh, 8, 9, 16);
  const sx = 60 * k, sw = vw - 120 * k, sh = sw * 9 / 16, sy = vh * 0.5 - sh * 0.5;
  for (let i = 0; i < 12; ++i) {
    const phase = elapsed * 0.9 + i * 0.55;
    const c = (shift) => Math.round(Math.max(0, Math.min(255, 70 + 60 * Math.sin(phase + shift))));
    fill(sx + sw * i / 12, sy, sw / 12 + 1, sh, c(0), c(2.1), c(4.2));
  }
  const done = Math.min(elapsed / length, 1);
  fill(sx, sy + sh + 40 * k, sw, 24 * k, 40, 44, 66);
  fill(sx, sy + sh + 40 * k, sw * done, 24 * k, 115, 242, 107);
  text('Rewarded video', 60, vw / 2, sy - 110 * k, 220, 225, 245);
  if (elapsed < length)
    text('Reward in ' + Math.ceil(length - elapsed) + ' s', 64, vw / 2, sy + sh + 140 * k, 200, 205, 230);
  else
    text('Reward earned - close the video', 56, vw / 2, sy + sh + 140 * k, 115, 242, 107);
  const side = 130 * k, margin = 40 * k;
  const over = elapsed >= length;
  fill(vw - margin - side, margin, side, side, over ? 115 : 60, over ? 242 : 64, over ? 107 : 90, 230);
  text(String.fromCharCode(215), 110, vw - margin - side / 2, margin + side / 2, over ? 16 : 230, over ? 40 : 232, over ? 18 : 245);
  ctx.restore();
});
// clang-format on

int AlignCode(TextAlign a) { return a == TextAlign::Left ? 0 : a == TextAlign::Right ? 2 : 1; }

}  // namespace

CanvasDrawer::CanvasDrawer(const std::string& selector) { gloop_canvas_open(selector.c_str()); }

CanvasDrawer::~CanvasDrawer() {
  for (auto& [key, e] : entries_) {
    if (e.images.tinted) gloop_canvas_drop(e.images.tinted);
    if (e.images.overlay) gloop_canvas_drop(e.images.overlay);
  }
}

CanvasDrawer::Images CanvasDrawer::Get(const PictureLibrary& library, const std::string& name, float w, float h) {
  const PictureRecipe* recipe = library.Find(name);
  if (!recipe) return {};
  const auto [pw, ph] = RasterSizeFor(*recipe, w, h);
  auto key = std::make_tuple(name, pw, ph);
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    Entry e;
    PixelImage img = ShapeRasterizer::Rasterize(*recipe, pw, ph, ShapeRasterizer::Layer::Tinted);
    e.images.tinted = gloop_canvas_image(img.rgba.data(), img.width, img.height);
    if (!recipe->overlay.empty()) {
      img = ShapeRasterizer::Rasterize(*recipe, pw, ph, ShapeRasterizer::Layer::Overlay);
      e.images.overlay = gloop_canvas_image(img.rgba.data(), img.width, img.height);
    }
    it = entries_.emplace(key, e).first;
  }
  it->second.lastUsed = frame_;
  return it->second.images;
}

void CanvasDrawer::DrawOps(const PictureLibrary& library, const std::vector<DrawOp>& ops, bool bloom, float) {
  for (const DrawOp& op : ops) {
    const Color& c = op.color;
    if (op.kind == DrawOp::Kind::Text) {
      if (op.name->empty() || !(op.pixels >= 1)) continue;
      // DejaVu's line is about 1.16 em: size the em so a line fills the asked height.
      gloop_canvas_text(op.name->c_str(), op.pixels / 1.16f, op.x, op.y, AlignCode(op.align), c.r, c.g, c.b, c.a);
      continue;
    }
    if (op.w < 0.25f || op.h < 0.25f || c.a <= 0) continue;
    const PictureRecipe* recipe = library.Find(*op.name);
    if (!recipe) continue;
    // A picture with a halo reaches past its rectangle, around the same centre.
    const float reach = std::max(1.0f, recipe->reach);
    DrawOp at = op;
    at.x = op.x - op.w * (reach - 1) * 0.5f;
    at.y = op.y - op.h * (reach - 1) * 0.5f;
    at.w = op.w * reach;
    at.h = op.h * reach;
    const Images images = Get(library, *op.name, at.w, at.h);
    if (!images.tinted) continue;
    gloop_canvas_picture(images.tinted, images.overlay, at.x, at.y, at.w, at.h, static_cast<float>(at.angle), at.flipX,
                         at.flipY, Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), c.a, 0);
    if (bloom) {
      Color excess{std::max(0.0f, c.r - 1), std::max(0.0f, c.g - 1), std::max(0.0f, c.b - 1), Clamp01(c.a)};
      if (excess.r + excess.g + excess.b >= 0.01f) glows_.push_back({images, at, excess});
    }
  }
}

void CanvasDrawer::DrawGlows(float intensity, float viewH) {
  // The over-bright part of each colour, a little larger than its picture, added as blurred light.
  const float blur = viewH / 60.0f;
  for (const Glow& g : glows_) {
    const Color c = g.excess * std::max(0.0f, intensity);
    const float w = g.op.w * 1.35f, h = g.op.h * 1.35f;
    gloop_canvas_picture(g.images.tinted, 0, g.op.x + (g.op.w - w) * 0.5f, g.op.y + (g.op.h - h) * 0.5f, w, h,
                         static_cast<float>(g.op.angle), g.op.flipX, g.op.flipY, Clamp01(c.r), Clamp01(c.g),
                         Clamp01(c.b), g.excess.a * 0.6f, blur);
  }
  glows_.clear();
}

void CanvasDrawer::Draw(World& world, int x, int y, int w, int h, const SimulatedVideo& video) {
  const PictureLibrary& library = world.scenes().pictures();
  const float vw = static_cast<float>(w), vh = static_cast<float>(h);
  const DrawFrame& frame = frames_.Build(world, vw, vh);
  const Color& b = kBorderColor;
  const Color& bg = frame.background;
  gloop_canvas_begin(b.r, b.g, b.b, bg.r, bg.g, bg.b, x, y, w, h);
  // The world, each part with its own glow; the interface itself does not glow.
  auto drawWorld = [&](const std::vector<DrawOp>& ops) {
    if (!frame.worldVisible) return;
    DrawOps(library, ops, frame.bloom, vh);
    if (frame.bloom) DrawGlows(frame.bloomIntensity, vh);
    glows_.clear();
  };
  drawWorld(frame.world);
  DrawOps(library, frame.interface, false, vh);
  drawWorld(frame.over);
  gloop_canvas_end();
  if (video.showing()) gloop_canvas_video(x, y, w, h, video.elapsed(), SimulatedVideo::kLength);
  EndFrame();
}

void CanvasDrawer::EndFrame() {
  EndCacheFrame(frame_, entries_, [](Entry& e) {
    if (e.images.tinted) gloop_canvas_drop(e.images.tinted);
    if (e.images.overlay) gloop_canvas_drop(e.images.overlay);
  });
}

}  // namespace gloop
