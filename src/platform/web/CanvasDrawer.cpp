#include "platform/web/CanvasDrawer.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>

#include "platform/Art.h"
#include "platform/CacheAging.h"
#include "platform/PicturePrint.h"
#include "platform/Render.h"
#include "platform/ShapeRasterizer.h"
#include "platform/SimulatedVideo.h"
#include "platform/World.h"

namespace gloop {

namespace {

// clang-format off
EM_JS(void, gloop_canvas_open, (const char* selector), {
  const canvas = document.querySelector(UTF8ToString(selector));
  // Every pixel of it is filled each frame (the view and the bands around it), so it is opaque:
  // the page need not blend it with what lies behind it.
  const ctx = canvas.getContext('2d', { alpha: false });
  const g = {
    canvas: canvas,
    view: ctx,
    ctx: ctx,
    tints: new Map(),
    halos: new Map(),
    images: [null],
    free: [],
    texts: [null],
    textFree: [],
    ox: 0,
    oy: 0,
    alpha: 1,
  };
  Module.gloopCanvas = g;
  // Text is set again once the game's own font has arrived (the module starts without it).
  if (!Module.gloopFontGeneration) Module.gloopFontGeneration = 1;
  // Bitmaps and texts are held by number, numbers let go given out again.
  g.hold = (list, free, v) => {
    const id = free.length ? free.pop() : list.length;
    list[id] = v;
    return id;
  };
  g.release = (list, free, id) => {
    list[id] = null;
    free.push(id);
  };
  // A picture's copy in a colour (each at most 255), made once for each colour it is drawn in:
  // the colours multiplied on a canvas of its own, then cut back to the picture's own alpha.
  g.tinted = (id, R, G, B) => {
    const img = g.images[id];
    if (!img || (R >= 255 && G >= 255 && B >= 255)) return img;
    const key = id * 16777216 + R * 65536 + G * 256 + B;
    let src = g.tints.get(key);
    if (src) return src;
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
    return src;
  };
  // The canvas's transform for a picture centred at cx, cy of the view, turned clockwise by
  // `angle` degrees and mirrored.
  g.place = (cx, cy, angle, flipX, flipY) => {
    const fx = flipX ? -1 : 1, fy = flipY ? -1 : 1;
    if (angle) {
      const t = angle * Math.PI / 180, c = Math.cos(t), s = Math.sin(t);
      g.ctx.setTransform(c * fx, s * fx, -s * fy, c * fy, g.ox + cx, g.oy + cy);
    } else {
      g.ctx.setTransform(fx, 0, 0, fy, g.ox + cx, g.oy + cy);
    }
  };
  g.setAlpha = (a) => {
    a = Math.max(0, Math.min(1, a));
    if (a !== g.alpha) g.ctx.globalAlpha = g.alpha = a;
  };
  // Smoothing costs most of what a picture costs a canvas without a GPU: a picture drawn
  // unturned within a tenth of its own size (a text, a bar, most pictures of a steady frame) is
  // copied texel for texel, which looks the same; one enlarged, shrunk or turned is smoothed.
  g.smooth = true;
  g.setSmooth = (on) => {
    if (on !== g.smooth) g.ctx.imageSmoothingEnabled = g.smooth = on;
  };
  g.near = (img, w, h, angle) => !angle && Math.abs(w - img.width) <= 0.1 * img.width && Math.abs(h - img.height) <= 0.1 * img.height;
  // A colour's CSS text (each part at most 1), made once for each colour.
  g.rgbs = new Map();
  g.rgb = (r, gr, b) => {
    const R = Math.round(r * 255), G = Math.round(gr * 255), B = Math.round(b * 255);
    const key = R * 65536 + G * 256 + B;
    let css = g.rgbs.get(key);
    if (css === undefined) {
      if (g.rgbs.size > 256) g.rgbs.clear();
      css = 'rgb(' + R + ',' + G + ',' + B + ')';
      g.rgbs.set(key, css);
    }
    return css;
  };
  // Draws on `c` from now on, from its plain state.
  g.use = (c) => {
    g.ctx = c;
    c.setTransform(1, 0, 0, 1, 0, 0);
    c.globalAlpha = g.alpha = 1;
    c.globalCompositeOperation = 'source-over';
    c.imageSmoothingEnabled = g.smooth = true;
    c.imageSmoothingQuality = 'low';
  };
  // The canvases laid over the view, in the order they lie: the world's light, the parts of the
  // interface (and of what flies over it) that the light reaches, and the light of what flies
  // over the interface. The page composes them as it shows the view, off the thread that draws
  // the frame: the light is added (`plus-lighter`), the parts laid over. Each is placed again
  // only when the canvas or the view has moved. Each is made when it is first drawn: a page
  // without them composes the view alone, and one laid over it as light costs the page's
  // composing even while it is empty.
  g.layers = [null, null, null];
  g.layer = (i) => {
    if (!g.layers[i]) {
      const light = i !== 1;
      const c = document.createElement('canvas');
      c.width = c.height = 0;
      c.dataset.gloopLayer = light ? 'light' : 'parts';
      c.style.cssText = 'position:fixed;display:block;pointer-events:none';
      if (light) c.style.mixBlendMode = 'plus-lighter';
      let after = g.canvas;
      for (let j = i - 1; j >= 0; --j)
        if (g.layers[j]) {
          after = g.layers[j].canvas;
          break;
        }
      after.after(c);
      g.layers[i] = { canvas: c, ctx: null, at: new Float64Array(7).fill(-1), used: false };
    }
    return g.layers[i];
  };
  // Layer `i` at w x h of its own pixels over the view's rows from `top`, each of its pixels
  // k view pixels; cleared.
  g.lay = (i, w, h, top, k, vw, vh, light) => {
    const L = g.layer(i);
    if (L.canvas.width !== w || L.canvas.height !== h || !L.ctx) {
      L.canvas.width = w;
      L.canvas.height = h;
      L.ctx = L.canvas.getContext('2d');
      // The desktop draws the glowing parts small one over another before it spreads them, so
      // two parts in the same place (a row's two bars while they meet, the slime on its bar)
      // glow as one: the brighter halo keeps each texel, the halos do not add up.
      if (light) L.ctx.globalCompositeOperation = 'lighten';
      L.ctx.imageSmoothingEnabled = true;
      L.ctx.imageSmoothingQuality = 'low';
    } else if (L.used) {
      L.ctx.setTransform(1, 0, 0, 1, 0, 0);
      L.ctx.clearRect(0, 0, w, h);
    }
    if (!L.used) L.canvas.style.display = 'block';
    L.used = true;
    const at = L.at, tall = h * k;
    if (at[0] !== g.canvas.width || at[1] !== g.canvas.height || at[2] !== g.ox || at[3] !== g.oy || at[4] !== vw ||
        at[5] !== top || at[6] !== tall) {
      at[0] = g.canvas.width, at[1] = g.canvas.height, at[2] = g.ox, at[3] = g.oy, at[4] = vw, at[5] = top, at[6] = tall;
      const r = g.canvas.getBoundingClientRect(), s = r.width / g.canvas.width;
      const st = L.canvas.style;
      st.left = r.left + g.ox * s + 'px';
      st.top = r.top + (g.oy + top) * s + 'px';
      st.width = vw * s + 'px';
      st.height = h * k * s + 'px';
    }
    return L.ctx;
  };
  // Layer `i` left empty: it lets go of its pixels and leaves the page, as a layer laid over the
  // view as light costs the page its composing even while it is empty.
  g.unlay = (i) => {
    const L = g.layers[i];
    if (!L || !L.used) return;
    L.canvas.width = L.canvas.height = 0;
    L.canvas.style.display = 'none';
    L.ctx = null;
    L.used = false;
  };
  // A line of white letters tinted by the colour, in a dark edge with a soft drop shadow, on a
  // canvas of its own with the line's middle and left end at ax, ay.
  g.setText = (t) => {
    const edge = Math.max(1, Math.round(t.em / 12)), drop = Math.max(1, Math.round(t.em / 16));
    const font = t.em + 'px GloopText, "DejaVu Sans", sans-serif';
    const c = t.canvas || document.createElement('canvas');
    let tctx = c.getContext('2d');
    tctx.font = font;
    t.width = tctx.measureText(t.text).width;
    const pad = edge * 2 + 2;
    c.width = Math.max(1, Math.ceil(t.width + 2 * pad));
    c.height = Math.max(1, Math.ceil(2 * (pad + t.em * 0.75) + drop));
    t.ax = pad;
    t.ay = pad + t.em * 0.75;
    tctx = c.getContext('2d');
    tctx.font = font;
    tctx.textAlign = 'left';
    tctx.textBaseline = 'middle';
    tctx.lineJoin = 'round';
    tctx.lineWidth = edge * 2;
    tctx.strokeStyle = 'rgba(0,0,0,0.4)';
    tctx.strokeText(t.text, t.ax, t.ay + drop);
    tctx.strokeStyle = 'rgba(0,0,0,0.85)';
    tctx.strokeText(t.text, t.ax, t.ay);
    tctx.fillStyle = 'rgb(' + t.r + ',' + t.g + ',' + t.b + ')';
    tctx.fillText(t.text, t.ax, t.ay);
    t.canvas = c;
    t.generation = Module.gloopFontGeneration;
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
  return g.hold(g.images, g.free, c);
});

EM_JS(void, gloop_canvas_drop, (int id), {
  const g = Module.gloopCanvas;
  g.release(g.images, g.free, id);
  // Its tinted copies go with it (the id is given out again).
  for (const tints of [g.tints, g.halos])
    for (const k of tints.keys())
      if (Math.floor(k / 16777216) === id) tints.delete(k);
});

// The browser makes the canvas's pixels at its first drawing after it is sized: clearing one
// pixel, which shows nothing, makes them, so the first frame need not.
EM_JS(void, gloop_canvas_prepare, (), {
  Module.gloopCanvas.ctx.clearRect(0, 0, 1, 1);
});

EM_JS(void, gloop_canvas_begin, (float br, float bg, float bb, float cr, float cg, float cb, int x, int y, int w, int h), {
  const g = Module.gloopCanvas;
  const ctx = g.view;
  g.use(ctx);
  // The bands around the view, and the view; each pixel is filled once. Only a view with bands
  // around it clips what is drawn to itself: the canvas's own edges clip the rest.
  const cw = g.canvas.width, ch = g.canvas.height;
  const banded = x > 0 || y > 0 || x + w < cw || y + h < ch;
  if (banded) {
    ctx.fillStyle = g.rgb(br, bg, bb);
    ctx.fillRect(0, 0, cw, y);
    ctx.fillRect(0, y + h, cw, ch - y - h);
    ctx.fillRect(0, y, x, h);
    ctx.fillRect(x + w, y, cw - x - w, h);
  }
  ctx.save();
  if (banded) {
    ctx.beginPath();
    ctx.rect(x, y, w, h);
    ctx.clip();
  }
  ctx.fillStyle = g.rgb(cr, cg, cb);
  ctx.fillRect(x, y, w, h);
  g.ox = g.viewX = x;
  g.oy = g.viewY = y;
});

EM_JS(void, gloop_canvas_end, (), {
  const g = Module.gloopCanvas;
  g.view.restore();
  g.use(g.view);
  if (!Module.gloopFirstFrameAt) Module.gloopFirstFrameAt = performance.now();
});

// A picture centred at cx, cy, w x h, turned and mirrored, its tinted layer multiplied by r, g,
// b (each at most 1) and both layers faded by a.
EM_JS(void, gloop_canvas_picture, (int tinted, int overlay, float cx, float cy, float w, float h, float angle,
                                   int flipX, int flipY, float r, float gr, float b, float a), {
  const g = Module.gloopCanvas;
  const src = g.tinted(tinted, Math.round(r * 255), Math.round(gr * 255), Math.round(b * 255));
  if (!src) return;
  g.place(cx, cy, angle, flipX, flipY);
  g.setAlpha(a);
  g.setSmooth(!g.near(src, w, h, angle));
  g.ctx.drawImage(src, -w / 2, -h / 2, w, h);
  const over = overlay ? g.images[overlay] : null;
  if (over) g.ctx.drawImage(over, -w / 2, -h / 2, w, h);
});

// The picture the pieces after it are copied from: its tinted layer multiplied by r, g, b (each
// at most 1) and both layers faded by a; false when it is not on the page.
EM_JS(int, gloop_canvas_source, (int tinted, int overlay, float r, float gr, float b, float a), {
  const g = Module.gloopCanvas;
  g.src = g.tinted(tinted, Math.round(r * 255), Math.round(gr * 255), Math.round(b * 255));
  if (!g.src) return 0;
  g.over = overlay ? g.images[overlay] : null;
  g.ctx.setTransform(1, 0, 0, 1, g.ox, g.oy);
  g.setAlpha(a);
  g.setSmooth(false);
  return 1;
});

// Texels sx, sy, w x h of the source to the view's whole pixels dx, dy, one to one: a copy the
// canvas makes without filtering a pixel.
EM_JS(void, gloop_canvas_piece, (int sx, int sy, int w, int h, int dx, int dy), {
  const g = Module.gloopCanvas;
  g.ctx.drawImage(g.src, sx, sy, w, h, dx, dy, w, h);
  if (g.over) g.ctx.drawImage(g.over, sx, sy, w, h, dx, dy, w, h);
});

// A rectangle of the view in one colour (each at most 1), upright: a flat picture's copy.
EM_JS(void, gloop_canvas_fill, (float x, float y, float w, float h, float r, float gr, float b, float a), {
  const g = Module.gloopCanvas;
  const ctx = g.ctx;
  ctx.setTransform(1, 0, 0, 1, g.ox, g.oy);
  g.setAlpha(a);
  ctx.fillStyle = g.rgb(r, gr, b);
  ctx.fillRect(x, y, w, h);
});

// The glows of a pass are drawn small, at a quarter of the view's resolution, `bw` x `bh`, on a
// light layer (0: the world's, under the interface; 2: that of what flies over it), which the
// page enlarges smoothly over the view and adds as light.
EM_JS(void, gloop_canvas_glows_begin, (int layer, int bw, int bh, int vw, int vh), {
  const g = Module.gloopCanvas;
  g.bloomCtx = g.lay(layer, bw, bh, 0, vh / bh, vw, vh, true);
});

// Layer `layer` left empty: a frame without its light (a scene without glow, the world hidden)
// leaves nothing of the last one's.
EM_JS(void, gloop_canvas_layer_clear, (int layer), {
  Module.gloopCanvas.unlay(layer);
});

// Layer `layer` (1: the interface's parts the light reaches) over the view's rows `top` to
// `bottom`, drawn afresh from here to `gloop_canvas_layer_end`; none when they are none.
EM_JS(void, gloop_canvas_layer_begin, (int layer, int top, int bottom, int vw, int vh), {
  const g = Module.gloopCanvas;
  if (bottom <= top) {
    g.unlay(layer);
    return;
  }
  g.ox = g.viewX;
  g.oy = g.viewY;
  g.use(g.lay(layer, vw, bottom - top, top, 1, vw, vh, false));
  g.ox = 0;
  g.oy = -top;
});

EM_JS(void, gloop_canvas_layer_end, (), {
  const g = Module.gloopCanvas;
  g.use(g.view);
  g.ox = g.viewX;
  g.oy = g.viewY;
});

// Which of the game's fonts texts are set in: a text is set again when it changes.
EM_JS(int, gloop_canvas_font_generation, (), {
  return Module.gloopFontGeneration | 0;
});

// A halo centred at cx, cy of the small canvas, w x h, turned and mirrored, in the colour r,
// g, b (each at most 1), its light `times` times its own at a; where it meets another halo the
// brighter of the two stays.
EM_JS(void, gloop_canvas_halo, (int id, float cx, float cy, float w, float h, float angle, int flipX, int flipY,
                                float r, float gr, float b, float a, int times), {
  const g = Module.gloopCanvas;
  const R = Math.round(r * 255), G = Math.round(gr * 255), B = Math.round(b * 255);
  // Its whole light in the colour, made once for each colour: the halo holds a share of it,
  // so the light past 255 a share is tinted before it is added up.
  const key = id * 16777216 + R * 65536 + G * 256 + B;
  let src = g.halos.get(key);
  if (!src) {
    const one = g.tinted(id, R, G, B);
    if (!one) return;
    if (g.halos.size > 600) g.halos.clear();
    src = document.createElement('canvas');
    src.width = one.width;
    src.height = one.height;
    const sctx = src.getContext('2d');
    sctx.globalCompositeOperation = 'lighter';
    for (let i = 0; i < times; ++i) sctx.drawImage(one, 0, 0);
    g.halos.set(key, src);
  }
  const ctx = g.bloomCtx;
  const fx = flipX ? -1 : 1, fy = flipY ? -1 : 1;
  const t = angle * Math.PI / 180, c = Math.cos(t), s = Math.sin(t);
  ctx.setTransform(c * fx, s * fx, -s * fy, c * fy, cx, cy);
  ctx.globalAlpha = Math.max(0, Math.min(1, a));
  ctx.drawImage(src, -w / 2, -h / 2, w, h);
});

// A line of text at em `em` pixels in the colour r, g, b (0 to 255); returns its id.
EM_JS(int, gloop_canvas_text_make, (const char* text, int em, int r, int gr, int b), {
  const g = Module.gloopCanvas;
  const t = { text: UTF8ToString(text), em: em, r: r, g: gr, b: b, canvas: null };
  g.setText(t);
  return g.hold(g.texts, g.textFree, t);
});

EM_JS(void, gloop_canvas_text_drop, (int id), {
  const g = Module.gloopCanvas;
  g.release(g.texts, g.textFree, id);
});

// Text `id` with its anchor at x, y: `align` 0 its left end, 1 its middle, 2 its right end;
// y the line's middle.
EM_JS(void, gloop_canvas_text, (int id, float x, float y, int align, float a), {
  const g = Module.gloopCanvas;
  const t = g.texts[id];
  if (!t) return;
  if (t.generation !== Module.gloopFontGeneration) g.setText(t);
  const left = align === 0 ? x : align === 2 ? x - t.width : x - t.width / 2;
  g.ctx.setTransform(1, 0, 0, 1, g.ox + Math.round(left - t.ax), g.oy + Math.round(y - t.ay));
  g.setAlpha(a);
  g.setSmooth(false);
  g.ctx.drawImage(t.canvas, 0, 0);
});

// The simulated video over the view, `vw` x `vh`, as the desktop draws it.
EM_JS(void, gloop_canvas_video, (int vw, int vh, float elapsed, float length), {
  const g = Module.gloopCanvas, ctx = g.ctx;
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
  ctx.setTransform(1, 0, 0, 1, g.ox, g.oy);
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

const std::vector<DrawOp> kNoOps;

int AlignCode(TextAlign a) { return a == TextAlign::Left ? 0 : a == TextAlign::Right ? 2 : 1; }

// The size a picture drawn w x h is made at on the page. One that keeps its shape is made at the
// size it is drawn, to the pixel, so that it is copied one texel to a pixel; so is one stretched
// past the largest square a picture is made in (a band across the view), where that costs no
// more than twice the square's pixels.
RasterSize SizeFor(const PictureRecipe& recipe, float w, float h) {
  RasterSize size = RasterSizeFor(recipe, w, h, 1);
  const int sw = static_cast<int>(std::lround(w)), sh = static_cast<int>(std::lround(h));
  if (!recipe.keepsShape && std::max(sw, sh) > size.w && sw >= 2 && sh >= 2 &&
      static_cast<int64_t>(sw) * sh <= 2 * static_cast<int64_t>(size.w) * size.h)
    size = {sw, sh};
  return size;
}

uint8_t To8(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255)); }

}  // namespace

CanvasDrawer::CanvasDrawer(const std::string& selector) {
  gloop_canvas_open(selector.c_str());
  // Room for a busy scene's glowing parts, a picture's pieces and the sizes stand-ins draw: a
  // frame with more of them than any before would otherwise grow the lists.
  glows_.reserve(1024);
  pieces_.reserve(16);
  asked_.reserve(256);
  askedBefore_.reserve(256);
  held_.marks.reserve(256);
  held_.shown.reserve(256);
  held_.interfaceOps.reserve(256);
  held_.overOps.reserve(256);
  viewOps_.reserve(256);
  heldRects_.reserve(256);
  lit_.reserve(1024);
  pending_.reserve(kPendingKept);
  idle_.resize(kPendingKept);
  for (Pending& p : idle_) p.name.reserve(kNameRoom);
}

CanvasDrawer::~CanvasDrawer() {
  for (auto& [key, e] : entries_) {
    if (e.images.tinted) gloop_canvas_drop(e.images.tinted);
    if (e.images.overlay) gloop_canvas_drop(e.images.overlay);
  }
  for (auto& [key, h] : halos_)
    if (h.id) gloop_canvas_drop(h.id);
  for (auto& [key, t] : texts_)
    if (t.id) gloop_canvas_text_drop(t.id);
}

CanvasDrawer::Images CanvasDrawer::Upload(const PixelImage& tinted, const PixelImage* overlay) {
  Images images;
  ++picturesMade_;
  images.tinted = gloop_canvas_image(tinted.rgba.data(), tinted.width, tinted.height);
  if (overlay) images.overlay = gloop_canvas_image(overlay->rgba.data(), overlay->width, overlay->height);
  if (!overlay && IsFlat(tinted)) {
    const uint8_t* p = tinted.rgba.data();
    images.flat = true;
    images.flatColor = {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
  }
  auto [from, to] = RepeatedRows(tinted);
  if (overlay && overlay->height == tinted.height) {
    const auto [overFrom, overTo] = RepeatedRows(*overlay);
    from = std::max(from, overFrom);
    to = std::max(from, std::min(to, overTo));
  }
  images.shape = {tinted.width, tinted.height, {}, from, to};
  return images;
}

CanvasDrawer::Images CanvasDrawer::Get(const PictureLibrary& library, const std::string& name, float w, float h) {
  const PictureRecipe* recipe = library.Find(name);
  if (!recipe) return {};
  const auto [pw, ph] = SizeFor(*recipe, w, h);
  auto it = entries_.find(std::make_tuple(std::string_view(name), pw, ph));
  if (it == entries_.end()) {
    // Another size of the picture stands in, stretched, while its own is made a few rows a
    // frame: a slime that grows or a tail that stretches wants a new size in many frames, and
    // making one whole would hold its frame up.
    auto near = NearestSize(entries_, name, pw, ph);
    if (near != entries_.end()) {
      it = near;
      // Only a size the last frame wanted too is made: a slime squashing in flight wants a new
      // one every frame, and making each took rows from a third of the frames for pictures that
      // were already out of date. A tail's pieces ask for the same sizes many times a frame, so
      // each is noted once.
      const Asked asked{recipe, pw, ph};
      if (std::find(askedBefore_.begin(), askedBefore_.end(), asked) != askedBefore_.end())
        Queue(*recipe, name, pw, ph);
      if (std::find(asked_.begin(), asked_.end(), asked) == asked_.end()) asked_.push_back(asked);
    }
  }
  if (it == entries_.end()) {
    Entry e;
    PixelImage img, over;
    Rasterize(*recipe, pw, ph, ShapeRasterizer::Layer::Tinted, img);
    if (recipe->overlay.empty()) {
      e.images = Upload(img, nullptr);
    } else {
      Rasterize(*recipe, pw, ph, ShapeRasterizer::Layer::Overlay, over);
      e.images = Upload(img, &over);
    }
    spares_.GiveBack(img.rgba);
    spares_.GiveBack(over.rgba);
    it = entries_.emplace(std::make_tuple(name, pw, ph), e).first;
  }
  it->second.lastUsed = frame_;
  return it->second.images;
}

int CanvasDrawer::Halo(const PictureLibrary& library, const std::string& name, int w, int h) {
  auto it = halos_.find(std::make_tuple(std::string_view(name), w, h));
  if (it == halos_.end()) {
    const PictureRecipe* recipe = library.Find(name);
    if (!recipe) return 0;
    // The picture as the glow draws it small, spread once, as the desktop spreads it each frame.
    PixelImage small;
    Rasterize(*recipe, w, h, ShapeRasterizer::Layer::Tinted, small);
    PixelImage halo = GlowHalo(small, taps_, haloMargin_, haloShares_);
    ++picturesMade_;
    it = halos_.emplace(std::make_tuple(name, w, h), Held{gloop_canvas_image(halo.rgba.data(), halo.width, halo.height)})
             .first;
    spares_.GiveBack(small.rgba);
    spares_.GiveBack(halo.rgba);
  }
  it->second.lastUsed = frame_;
  return it->second.id;
}

int CanvasDrawer::TextId(const DrawOp& op) {
  const Color& c = op.color;
  if (op.name->empty() || !(op.pixels >= 1) || c.a <= 0) return 0;
  // DejaVu's line is about 1.16 em: size the em so a line fills the asked height.
  const int em = std::clamp(static_cast<int>(std::lround(op.pixels / 1.16f)), 4, 400);
  const uint32_t rgb = uint32_t{To8(c.r)} << 16 | uint32_t{To8(c.g)} << 8 | To8(c.b);
  auto it = texts_.find(std::make_tuple(std::string_view(*op.name), em, rgb));
  if (it == texts_.end()) {
    ++picturesMade_;
    it = texts_
             .emplace(std::make_tuple(*op.name, em, rgb),
                      Held{gloop_canvas_text_make(op.name->c_str(), em, rgb >> 16, rgb >> 8 & 0xff, rgb & 0xff)})
             .first;
  }
  it->second.lastUsed = frame_;
  return it->second.id;
}

void CanvasDrawer::DrawText(const DrawOp& op) {
  if (const int id = TextId(op)) gloop_canvas_text(id, op.x, op.y, AlignCode(op.align), op.color.a);
}

DrawOp CanvasDrawer::Reached(const PictureRecipe& recipe, const DrawOp& op) {
  // A picture with a halo reaches past its rectangle, around the same centre.
  const float reach = std::max(1.0f, recipe.reach);
  DrawOp at = op;
  at.w = op.w * reach;
  at.h = op.h * reach;
  return at;
}

void CanvasDrawer::Note(Shown& layer, const PictureLibrary& library, const std::vector<DrawOp>& ops) {
  for (const DrawOp& op : ops) {
    const Color& c = op.color;
    Rect r;
    if (!Bounds(library, op, r)) continue;
    if (op.kind == DrawOp::Kind::Text) {
      const int id = TextId(op);
      if (!id) continue;
      layer.marks.push_back({Mark::Kind::Text, id, AlignCode(op.align), op.x, op.y, 0, 0, 0, 0, c});
    } else {
      // As `DrawOps` takes them.
      const DrawOp at = Reached(*library.Find(*op.name), op);
      const Images images = Get(library, *op.name, at.w, at.h);
      if (!images.tinted || c.a <= 0) continue;
      layer.marks.push_back({Mark::Kind::Picture, images.tinted, images.overlay, op.x, op.y, op.w, op.h,
                             static_cast<float>(op.angle), (op.flipX ? 1 : 0) | (op.flipY ? 2 : 0), c});
    }
    layer.from = std::min(layer.from, r.y0);
    layer.to = std::max(layer.to, r.y1);
  }
}

void CanvasDrawer::DrawOps(const PictureLibrary& library, const std::vector<DrawOp>& ops, bool bloom) {
  for (const DrawOp& op : ops) {
    const Color& c = op.color;
    if (op.kind == DrawOp::Kind::Text) {
      DrawText(op);
      continue;
    }
    if (op.w < 0.25f || op.h < 0.25f) continue;
    const PictureRecipe* recipe = library.Find(*op.name);
    if (!recipe) continue;
    DrawOp at = Reached(*recipe, op);
    // A picture still faded out (the logo's, as it starts) is made now, ready for when it shows.
    const Images images = Get(library, *op.name, at.w, at.h);
    if (!images.tinted || c.a <= 0) continue;
    const float cx = op.x + op.w * 0.5f, cy = op.y + op.h * 0.5f;
    if (images.flat && at.angle == 0) {
      // A veil over the whole view costs a fill, not a stretched copy of every pixel.
      const Color& f = images.flatColor;
      gloop_canvas_fill(cx - at.w * 0.5f, cy - at.h * 0.5f, at.w, at.h, f.r * Clamp01(c.r), f.g * Clamp01(c.g),
                        f.b * Clamp01(c.b), f.a * c.a);
    } else if (at.angle != 0 || at.flipX || at.flipY || !DrawOneToOne(images, cx, cy, at.w, at.h, c)) {
      gloop_canvas_picture(images.tinted, images.overlay, cx, cy, at.w, at.h, static_cast<float>(at.angle), at.flipX,
                           at.flipY, Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), c.a);
    }
    Color excess;
    if (bloom && GlowExcess(c, excess)) {
      at.x = cx;
      at.y = cy;
      glows_.push_back({op.name, at, excess});
    }
  }
}

bool CanvasDrawer::DrawOneToOne(const Images& images, float cx, float cy, float w, float h, const Color& c) {
  LayOutPrint(images.shape, false, cx - w * 0.5f, cy - h * 0.5f, w, h, viewW_, viewH_, pieces_);
  for (const PrintPiece& p : pieces_)
    if (p.src.w != p.dst.w || p.src.h != p.dst.h) return false;
  // Nothing of it in the view, or every piece a plain copy.
  if (pieces_.empty() || !gloop_canvas_source(images.tinted, images.overlay, Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), c.a))
    return true;
  for (const PrintPiece& p : pieces_) gloop_canvas_piece(p.src.x, p.src.y, p.src.w, p.src.h, p.dst.x, p.dst.y);
  return true;
}

void CanvasDrawer::DrawGlows(const PictureLibrary& library, float intensity, float viewW, float viewH, int layer) {
  if (glows_.empty()) {
    gloop_canvas_layer_clear(layer);
    return;
  }
  if (viewH != tapsViewH_) {
    taps_ = GlowTapsFor(viewH);
    tapsViewH_ = viewH;
    haloMargin_ = GlowMargin(taps_);
    haloShares_ = GlowShares(taps_);
    // Halos spread for another view height are made again as they are drawn.
    for (auto& [key, h] : halos_)
      if (h.id) gloop_canvas_drop(h.id);
    halos_.clear();
  }
  // Each glowing part a little larger than itself, drawn small with its spread around it, as
  // the desktop draws it; then brought up to the view's size smoothly and added as light.
  const int bw = std::max(1, static_cast<int>(viewW) / kGlowShrink), bh = std::max(1, static_cast<int>(viewH) / kGlowShrink);
  const float kx = viewW / static_cast<float>(bw), ky = viewH / static_cast<float>(bh);
  gloop_canvas_glows_begin(layer, bw, bh, static_cast<int>(viewW), static_cast<int>(viewH));
  for (const Glow& g : glows_) {
    // The desktop lays each part on whole glow texels, its corner and its size cut to them:
    // the halo lies where that part does, or the light would sit up to a texel lower and
    // further right than the desktop's.
    const auto [fw, fh] = GlowSizeOf(g.op.w / kx, g.op.h / ky);
    const float left = std::trunc(g.op.x / kx - fw * 0.5f), top = std::trunc(g.op.y / ky - fh * 0.5f);
    const float w = std::max(1.0f, std::trunc(fw)), h = std::max(1.0f, std::trunc(fh));
    const int iw = GlowStepSize(w), ih = GlowStepSize(h);
    const int id = Halo(library, *g.name, iw, ih);
    if (!id) continue;
    const float sx = w / static_cast<float>(iw), sy = h / static_cast<float>(ih);
    const Color c = g.excess * std::max(0.0f, intensity);
    const float cx = left + w * 0.5f, cy = top + h * 0.5f;
    const float hw = static_cast<float>(iw + 2 * haloMargin_) * sx, hh = static_cast<float>(ih + 2 * haloMargin_) * sy;
    gloop_canvas_halo(id, cx, cy, hw, hh, static_cast<float>(g.op.angle), g.op.flipX, g.op.flipY, Clamp01(c.r),
                      Clamp01(c.g), Clamp01(c.b), g.excess.a, haloShares_);
    // Where its light reaches the view: a turned halo stays within the circle through its
    // corners, and the smooth enlargement reaches a texel further.
    const float rx = g.op.angle != 0 ? std::hypot(hw, hh) * 0.5f : hw * 0.5f;
    const float ry = g.op.angle != 0 ? rx : hh * 0.5f;
    lit_.push_back({(cx - rx - 1) * kx, (cy - ry - 1) * ky, (cx + rx + 1) * kx, (cy + ry + 1) * ky});
  }
  glows_.clear();
}

void CanvasDrawer::Draw(World& world, int x, int y, int w, int h, const SimulatedVideo& video) {
  const PictureLibrary& library = world.scenes().pictures();
  const float vw = static_cast<float>(w), vh = static_cast<float>(h);
  viewW_ = vw;
  viewH_ = vh;
  const DrawFrame& frame = frames_.Build(world, vw, vh);
  const Color& b = kBorderColor;
  const Color& bg = frame.background;
  gloop_canvas_begin(b.r, b.g, b.b, bg.r, bg.g, bg.b, x, y, w, h);
  // The world, each part with its own glow, which goes on the world's light layer.
  lit_.clear();
  if (frame.worldVisible) {
    DrawOps(library, frame.world, frame.bloom);
    if (frame.bloom) DrawGlows(library, frame.bloomIntensity, vw, vh, kWorldLight);
  }
  if (!frame.worldVisible || !frame.bloom) gloop_canvas_layer_clear(kWorldLight);
  glows_.clear();
  // The interface and what flies over it lie over the world's light: a part that the light
  // reaches goes on the interface's layer, laid over the light layer, and so does every part
  // after it that meets one there; the others are drawn here, where no light lies over them.
  // While the video shows, it covers all on that layer.
  const bool showing = video.showing();
  const std::vector<DrawOp>& over = frame.worldVisible ? frame.over : kNoOps;
  held_.interfaceOps.clear();
  held_.overOps.clear();
  viewOps_.clear();
  heldRects_.clear();
  Split(library, frame.interface, held_.interfaceOps, showing);
  DrawOps(library, viewOps_, false);
  viewOps_.clear();
  Split(library, over, held_.overOps, showing);
  DrawOps(library, viewOps_, false);
  gloop_canvas_end();
  DrawHeld(library, x, y, w, h, video);
  // The light of what flies over the interface, over all of it (none under the video).
  if (frame.bloom && !showing) NoteGlows(library, over);
  DrawGlows(library, frame.bloomIntensity, vw, vh, kOverLight);
  EndFrame();
}

bool CanvasDrawer::Bounds(const PictureLibrary& library, const DrawOp& op, Rect& r) {
  if (op.kind == DrawOp::Kind::Text) {
    // A line's width is the page's to measure: it may reach across the view; its letters, edge
    // and shadow lie within a line and a few pixels of its middle.
    r = {0, op.y - op.pixels - 8, viewW_, op.y + op.pixels + 8};
    return true;
  }
  const PictureRecipe* recipe = library.Find(*op.name);
  if (!recipe || op.w < 0.25f || op.h < 0.25f) return false;
  const DrawOp at = Reached(*recipe, op);
  const float cx = op.x + op.w * 0.5f, cy = op.y + op.h * 0.5f;
  // A turned picture stays within the circle through its corners.
  const float rx = at.angle != 0 ? std::hypot(at.w, at.h) * 0.5f : at.w * 0.5f;
  const float ry = at.angle != 0 ? rx : at.h * 0.5f;
  r = {cx - rx - 1, cy - ry - 1, cx + rx + 1, cy + ry + 1};
  return true;
}

void CanvasDrawer::Split(const PictureLibrary& library, const std::vector<DrawOp>& ops, std::vector<DrawOp>& held,
                         bool under) {
  const auto meets = [](const Rect& a, const std::vector<Rect>& rs) {
    for (const Rect& b : rs)
      if (a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1) return true;
    return false;
  };
  // Without light in the view nothing is held (a plain colour's frames): no part need be measured.
  const bool lit = !under && !lit_.empty();
  for (const DrawOp& op : ops) {
    Rect r;
    if (lit && Bounds(library, op, r) && (meets(r, lit_) || meets(r, heldRects_))) {
      held.push_back(op);
      heldRects_.push_back(r);
    } else {
      viewOps_.push_back(op);
    }
  }
}

void CanvasDrawer::NoteGlows(const PictureLibrary& library, const std::vector<DrawOp>& ops) {
  // As `DrawOps` notes them.
  for (const DrawOp& op : ops) {
    if (op.kind == DrawOp::Kind::Text || op.w < 0.25f || op.h < 0.25f || op.color.a <= 0) continue;
    const PictureRecipe* recipe = library.Find(*op.name);
    Color excess;
    if (!recipe || !GlowExcess(op.color, excess)) continue;
    DrawOp at = Reached(*recipe, op);
    if (!Get(library, *op.name, at.w, at.h).tinted) continue;
    at.x = op.x + op.w * 0.5f;
    at.y = op.y + op.h * 0.5f;
    glows_.push_back({op.name, at, excess});
  }
}

void CanvasDrawer::Begin(Shown& layer, int x, int y, int w, int h) {
  layer.marks.clear();
  layer.from = static_cast<float>(h);
  layer.to = 0;
  layer.marks.push_back({Mark::Kind::View, x, y, static_cast<float>(w), static_cast<float>(h), 0, 0, 0,
                        gloop_canvas_font_generation(), {}});
}

bool CanvasDrawer::Lay(Shown& layer, int w, int h) {
  // Whole bands of rows, as many as it has held unless it shows less than half of them for a
  // while: a new size costs the page a new canvas, and a title card sliding away or a gem flying
  // to its wallet would ask for one every frame; the layer follows them down the view instead.
  // One that shows nothing goes at once (see `unlay`).
  constexpr int kBand = 64, kShrinkAfter = 120;
  const int from = std::max(0, static_cast<int>(std::floor(layer.from / kBand)) * kBand);
  const int to = std::min(h, static_cast<int>(std::ceil(layer.to / kBand)) * kBand);
  const int want = std::max(0, to - from);
  layer.smallFor = want * 2 < layer.rows ? layer.smallFor + 1 : 0;
  int rows = layer.rows;
  if (want > rows || want == 0 || layer.smallFor >= kShrinkAfter || rows > h) {
    rows = want;
    layer.smallFor = 0;
  }
  const int top = want ? std::max(0, std::min(from, h - rows)) : layer.top;
  if (rows == layer.rows && top == layer.top && layer.marks == layer.shown) return false;
  layer.shown.swap(layer.marks);
  layer.rows = rows;
  layer.top = top;
  gloop_canvas_layer_begin(layer.index, top, top + rows, w, h);
  return true;
}

void CanvasDrawer::DrawHeld(const PictureLibrary& library, int x, int y, int w, int h, const SimulatedVideo& video) {
  // What it shows is noted first (its pictures as the page holds them, its texts, where they
  // lie): the page keeps the layer's pixels while they stay the same, as they do in most frames.
  Begin(held_, x, y, w, h);
  Note(held_, library, held_.interfaceOps);
  Note(held_, library, held_.overOps);
  if (video.showing()) {
    held_.marks.push_back({Mark::Kind::Video, 0, 0, video.elapsed(), 0, 0, 0, 0, 0, {}});
    held_.from = 0;
    held_.to = static_cast<float>(h);
  }
  // A layer of no rows shows nothing: its parts are out of the view or faded out.
  if (!Lay(held_, w, h) || held_.rows == 0) return;
  DrawOps(library, held_.interfaceOps, false);
  DrawOps(library, held_.overOps, false);
  if (video.showing()) gloop_canvas_video(w, h, video.elapsed(), SimulatedVideo::kLength);
  gloop_canvas_layer_end();
}

void CanvasDrawer::DrawSmall(World& world, int w, int h, int x, int y, int smallW, int smallH) {
  const PictureLibrary& library = world.scenes().pictures();
  const DrawFrame& frame = frames_.Build(world, static_cast<float>(w), static_cast<float>(h));
  // A glow spreads by the view's height, and its light is not faint: a frame with one is drawn
  // at its own size.
  bool faint = !frame.bloom;
  for (const std::vector<DrawOp>* ops : {&frame.world, &frame.interface, &frame.over})
    for (const DrawOp& op : *ops) faint = faint && op.color.a < kFaint;
  const Color& b = kBorderColor;
  const Color& bg = frame.background;
  gloop_canvas_begin(b.r, b.g, b.b, bg.r, bg.g, bg.b, x, y, smallW, smallH);
  if (faint) {
    // Each part where it lies in the smaller view and at its size there.
    const float kx = static_cast<float>(smallW) / static_cast<float>(w);
    const float ky = static_cast<float>(smallH) / static_cast<float>(h);
    viewW_ = static_cast<float>(smallW);
    viewH_ = static_cast<float>(smallH);
    for (const std::vector<DrawOp>* ops : {&frame.world, &frame.interface, &frame.over}) {
      for (DrawOp op : *ops) {
        op.x *= kx;
        op.y *= ky;
        op.w *= kx;
        op.h *= ky;
        op.pixels *= ky;
        if (op.kind == DrawOp::Kind::Text)
          DrawText(op);
        else
          DrawFaint(library, op);
      }
    }
  }
  gloop_canvas_end();
  // Nothing lies over the small frame: all of it is on the view, drawn without glow.
  for (const int layer : {kWorldLight, kHeldLayer, kOverLight}) gloop_canvas_layer_clear(layer);
  held_.shown.clear();
  EndFrame();
}

void CanvasDrawer::DrawFaint(const PictureLibrary& library, const DrawOp& op) {
  const Color& c = op.color;
  const PictureRecipe* recipe = library.Find(*op.name);
  if (!recipe || op.w < 0.25f || op.h < 0.25f || c.a <= 0) return;
  // Its layers in one picture of its colour (a print, as the desktop draws a picture on a GPU),
  // made for this frame alone: one picture to put on the page and to draw, not three.
  const DrawOp at = Reached(*recipe, op);
  const auto [pw, ph] = SizeFor(*recipe, at.w, at.h);
  PixelImage tinted, overlay, print;
  Rasterize(*recipe, pw, ph, ShapeRasterizer::Layer::Tinted, tinted);
  if (!recipe->overlay.empty()) Rasterize(*recipe, pw, ph, ShapeRasterizer::Layer::Overlay, overlay);
  MakePrint(tinted, recipe->overlay.empty() ? nullptr : &overlay, {To8(c.r), To8(c.g), To8(c.b)}, print);
  spares_.GiveBack(tinted.rgba);
  spares_.GiveBack(overlay.rgba);
  ++picturesMade_;
  const int id = gloop_canvas_image(print.rgba.data(), print.width, print.height);
  gloop_canvas_picture(id, 0, op.x + op.w * 0.5f, op.y + op.h * 0.5f, at.w, at.h, static_cast<float>(at.angle),
                       at.flipX, at.flipY, 1, 1, 1, c.a);
  gloop_canvas_drop(id);
}

void CanvasDrawer::MakePixels() { gloop_canvas_prepare(); }

void CanvasDrawer::Prepare(World& world, int w, int h) {
  const PictureLibrary& library = world.scenes().pictures();
  const DrawFrame& frame = frames_.Build(world, static_cast<float>(w), static_cast<float>(h));
  for (const std::vector<DrawOp>* ops : {&frame.world, &frame.interface, &frame.over}) {
    for (const DrawOp& op : *ops) {
      if (op.kind == DrawOp::Kind::Text || op.w < 0.25f || op.h < 0.25f) continue;
      const PictureRecipe* recipe = library.Find(*op.name);
      if (!recipe) continue;
      const DrawOp at = Reached(*recipe, op);
      const auto [pw, ph] = SizeFor(*recipe, at.w, at.h);
      if (entries_.find(std::make_tuple(std::string_view(*op.name), pw, ph)) == entries_.end())
        Queue(*recipe, *op.name, pw, ph);
    }
  }
}

void CanvasDrawer::Rasterize(const PictureRecipe& recipe, int w, int h, ShapeRasterizer::Layer layer, PixelImage& out) {
  out.rgba = spares_.Take(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  ShapeRasterizer::Rasterize(recipe, w, h, layer, out);
}

void CanvasDrawer::Queue(const PictureRecipe& recipe, const std::string& name, int w, int h) {
  for (const Pending& p : pending_)
    if (p.w == w && p.h == h && p.name == name) return;
  // A few at a time: a size wanted for a moment only is asked for again if it still is.
  if (idle_.empty()) return;
  Pending p = std::move(idle_.back());
  idle_.pop_back();
  p.name.assign(name);
  p.w = w;
  p.h = h;
  p.recipe = &recipe;
  p.overlayStarted = false;
  // The room for both layers is found now, in the frame that asks for the size: the frames
  // that make its rows then take none.
  const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  p.job.Restart(recipe, w, h, ShapeRasterizer::Layer::Tinted, spares_.Take(bytes));
  if (!recipe.overlay.empty()) {
    p.overlayRoom = spares_.Take(bytes);
    p.overlayRoom.reserve(bytes);
  }
  ++picturesMade_;
  pending_.push_back(std::move(p));
}

void CanvasDrawer::MakePending(int64_t budget) {
  while (!pending_.empty() && budget > 0) {
    Pending& p = pending_.front();
    const int64_t before = budget;
    budget -= std::min<int64_t>(budget, static_cast<int64_t>(p.w) * p.h);
    if (!p.job.Step(before)) break;
    if (!p.overlayStarted) {
      p.tinted = p.job.Take();
      p.overlayStarted = true;
      if (!p.recipe->overlay.empty()) {
        p.job.Restart(*p.recipe, p.w, p.h, ShapeRasterizer::Layer::Overlay, std::move(p.overlayRoom));
        continue;
      }
    }
    PixelImage over;
    if (!p.recipe->overlay.empty()) over = p.job.Take();
    Entry e;
    e.images = Upload(p.tinted, p.recipe->overlay.empty() ? nullptr : &over);
    e.lastUsed = frame_;
    auto [at, made] = entries_.emplace(std::make_tuple(p.name, p.w, p.h), e);
    if (!made) {  // made meanwhile without a stand-in
      if (e.images.tinted) gloop_canvas_drop(e.images.tinted);
      if (e.images.overlay) gloop_canvas_drop(e.images.overlay);
    }
    // The pixels are the page's now: their room serves the next picture, the slot the next size.
    spares_.GiveBack(p.tinted.rgba);
    spares_.GiveBack(over.rgba);
    idle_.push_back(std::move(p));
    pending_.erase(pending_.begin());
  }
}

void CanvasDrawer::EndFrame() {
  MakePending(kPixelsPerFrame);
  askedBefore_.swap(asked_);
  asked_.clear();
  ++frame_;
  // A picture's pixels weigh its two layers; what is unused is let go once they pass the budget.
  const auto pixels = [](const auto& key, const Entry& e) {
    return int64_t{std::get<1>(key)} * std::get<2>(key) * ((e.images.tinted ? 1 : 0) + (e.images.overlay ? 1 : 0));
  };
  ForgetUnusedOver(frame_, entries_, kHeldPixels, pixels, [](Entry& e) {
    if (e.images.tinted) gloop_canvas_drop(e.images.tinted);
    if (e.images.overlay) gloop_canvas_drop(e.images.overlay);
  });
  // The halos and texts age by the same frames, counted once, above.
  ForgetUnused(frame_, halos_, [](Held& h) {
    if (h.id) gloop_canvas_drop(h.id);
  });
  ForgetUnused(frame_, texts_, [](Held& t) {
    if (t.id) gloop_canvas_text_drop(t.id);
  });
}

}  // namespace gloop
