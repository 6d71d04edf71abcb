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
    light: false,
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
      ctx.setTransform(c * fx, s * fx, -s * fy, c * fy, g.ox + cx, g.oy + cy);
    } else {
      ctx.setTransform(fx, 0, 0, fy, g.ox + cx, g.oy + cy);
    }
  };
  g.setAlpha = (a) => {
    a = Math.max(0, Math.min(1, a));
    if (a !== g.alpha) ctx.globalAlpha = g.alpha = a;
  };
  // Smoothing costs most of what a picture costs a canvas without a GPU: a picture drawn
  // unturned within a tenth of its own size (a text, a bar, most pictures of a steady frame) is
  // copied texel for texel, which looks the same; one enlarged, shrunk or turned is smoothed.
  g.smooth = true;
  g.setSmooth = (on) => {
    if (on !== g.smooth) ctx.imageSmoothingEnabled = g.smooth = on;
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
  g.setLight = (on) => {
    if (on !== g.light) ctx.globalCompositeOperation = (g.light = on) ? 'lighter' : 'source-over';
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
  const ctx = g.ctx;
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.globalAlpha = g.alpha = 1;
  ctx.globalCompositeOperation = 'source-over';
  g.light = false;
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
  g.ox = x;
  g.oy = y;
  ctx.imageSmoothingEnabled = g.smooth = true;
  ctx.imageSmoothingQuality = 'low';
});

EM_JS(void, gloop_canvas_end, (), {
  const g = Module.gloopCanvas;
  g.ctx.restore();
  g.alpha = g.ctx.globalAlpha;
  g.light = false;
  g.smooth = g.ctx.imageSmoothingEnabled;
  // A frame without the layer's light (a scene without glow, the world hidden) leaves it empty.
  if (g.layer && !g.layerDrawn && g.layer.ctx && g.layer.ctx.used) {
    g.layer.ctx.setTransform(1, 0, 0, 1, 0, 0);
    g.layer.ctx.clearRect(0, 0, g.layer.canvas.width, g.layer.canvas.height);
    g.layer.ctx.used = false;
  }
  g.layerDrawn = false;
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

// The glows of a pass are drawn small, at a quarter of the view's resolution, on a canvas of
// their own, `bw` x `bh`, and added over the view as light in one smooth enlargement of where
// they reach. Two such canvases take turns, each cleared whole as its pass begins: one the view
// has just copied from is still held by that copy until the frame is on screen, and clearing it
// then would make the page copy it first.
//
// With `layered`, the world's glows are drawn on the light layer instead: a canvas of the same
// size laid over the view on the page, which the page itself enlarges and adds to the view as
// light (`plus-lighter`) as it composes the page, off the thread that draws the frame. Only
// light where nothing of the interface lies over it is left there: the rest is added to the view
// as before, under the interface.
EM_JS(void, gloop_canvas_glows_begin, (int bw, int bh, int layered, int vw, int vh), {
  const g = Module.gloopCanvas;
  if (!g.blooms) {
    g.blooms = [null, null];
    g.bloomTurn = 0;
    g.makeBloom = (c, bw, bh) => {
      c.width = bw;
      c.height = bh;
      const b = c.getContext('2d');
      // The desktop draws the glowing parts small one over another before it spreads them, so
      // two parts in the same place (a row's two bars while they meet, the slime on its bar)
      // glow as one: the brighter halo keeps each texel, the halos do not add up.
      b.globalCompositeOperation = 'lighten';
      b.imageSmoothingEnabled = true;
      b.imageSmoothingQuality = 'low';
      return b;
    };
  }
  const make = g.makeBloom;
  let b;
  if (layered) {
    if (!g.layer) {
      const c = document.createElement('canvas');
      c.dataset.gloopLight = 'on';
      c.style.cssText = 'position:fixed;display:block;pointer-events:none;mix-blend-mode:plus-lighter';
      g.canvas.after(c);
      g.layer = { canvas: c, ctx: null, at: new Float64Array(6).fill(-1) };
    }
    const L = g.layer;
    if (L.canvas.width !== bw || L.canvas.height !== bh || !L.ctx) L.ctx = make(L.canvas, bw, bh);
    else if (L.ctx.used) {
      L.ctx.setTransform(1, 0, 0, 1, 0, 0);
      L.ctx.clearRect(0, 0, bw, bh);
    }
    // Laid over the view: measured again only when the canvas or the view has moved.
    const at = L.at;
    if (at[0] !== g.canvas.width || at[1] !== g.canvas.height || at[2] !== g.ox || at[3] !== g.oy || at[4] !== vw ||
        at[5] !== vh) {
      at[0] = g.canvas.width, at[1] = g.canvas.height, at[2] = g.ox, at[3] = g.oy, at[4] = vw, at[5] = vh;
      const r = g.canvas.getBoundingClientRect(), k = r.width / g.canvas.width;
      const st = L.canvas.style;
      st.left = r.left + g.ox * k + 'px';
      st.top = r.top + g.oy * k + 'px';
      st.width = vw * k + 'px';
      st.height = vh * k + 'px';
    }
    b = L.ctx;
    g.layerDrawn = true;
  } else {
    g.bloomTurn ^= 1;
    b = g.blooms[g.bloomTurn];
    if (!b || b.canvas.width !== bw || b.canvas.height !== bh) {
      b = g.blooms[g.bloomTurn] = make(document.createElement('canvas'), bw, bh);
    } else if (b.used) {
      b.setTransform(1, 0, 0, 1, 0, 0);
      b.clearRect(0, 0, bw, bh);
    }
  }
  b.used = false;
  g.bloom = b.canvas;
  g.bloomCtx = b;
  g.bloomLayered = !!layered;
  if (!g.lit) g.lit = new Float64Array(4 * 256);
  g.litCount = 0;
});

// What of the view (pixels, from its top-left) the interface and the parts over it cover this
// frame: light there is added under them, not left on the light layer over them.
EM_JS(void, gloop_canvas_cover_clear, (), {
  const g = Module.gloopCanvas;
  if (!g.cover) g.cover = new Float64Array(4 * 128);
  g.coverCount = 0;
  g.coverAll = false;
});

EM_JS(void, gloop_canvas_cover, (float x0, float y0, float x1, float y1), {
  const g = Module.gloopCanvas;
  if (g.coverCount * 4 >= g.cover.length) {
    g.coverAll = true;
    return;
  }
  const n = g.coverCount++ * 4;
  g.cover[n] = x0;
  g.cover[n + 1] = y0;
  g.cover[n + 2] = x1;
  g.cover[n + 3] = y1;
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
  ctx.used = true;
  // A turned halo stays within the circle through its corners.
  const rx = angle ? Math.hypot(w, h) / 2 : w / 2, ry = angle ? rx : h / 2;
  const lit = g.lit, n = Math.min(g.litCount, lit.length / 4 - 1) * 4;
  if (g.litCount < lit.length / 4) ++g.litCount;
  lit[n] = Math.floor(cx - rx);
  lit[n + 1] = Math.floor(cy - ry);
  lit[n + 2] = Math.ceil(cx + rx);
  lit[n + 3] = Math.ceil(cy + ry);
});

// The small canvas's light added over the view (each small texel kx x ky view pixels): only the
// bands of rows the halos reach, each as wide as the halos in it, so light far apart (a row of
// bars, the slime) costs no enlargement of the dark between. On the light layer, a band that
// nothing of the interface covers stays there for the page to add; the others are added here
// and then taken off the layer.
EM_JS(void, gloop_canvas_glows_end, (float kx, float ky), {
  const g = Module.gloopCanvas;
  const lit = g.lit, count = g.litCount;
  if (!count) return;
  // The halos by their top rows (few: sorted in place).
  for (let i = 1; i < count; ++i)
    for (let j = i; j > 0 && lit[j * 4 + 1] < lit[(j - 1) * 4 + 1]; --j)
      for (let k = 0; k < 4; ++k) {
        const t = lit[j * 4 + k];
        lit[j * 4 + k] = lit[(j - 1) * 4 + k];
        lit[(j - 1) * 4 + k] = t;
      }
  g.setLight(true);
  g.setAlpha(1);
  g.setSmooth(true);
  g.ctx.setTransform(1, 0, 0, 1, 0, 0);
  if (!g.addBand) {
    // Whether a band of the view (pixels) meets what the interface covers; smoothing reaches a
    // texel past the band.
    g.covered = (x0, y0, x1, y1) => {
      if (g.coverAll) return true;
      const c = g.cover, kx = g.bandKx, ky = g.bandKy;
      x0 -= kx, y0 -= ky, x1 += kx, y1 += ky;
      for (let i = 0; i < g.coverCount * 4; i += 4)
        if (c[i] < x1 && c[i + 2] > x0 && c[i + 1] < y1 && c[i + 3] > y0) return true;
      return false;
    };
    // A band of the small canvas added over the view; on the light layer, one nothing covers is
    // left there, and one added is noted in `lit` as the `bandsTaken`-th.
    g.addBand = (bx0, by0, bx1, by1) => {
      const kx = g.bandKx, ky = g.bandKy, layered = g.bloomLayered, lit = g.lit;
      const x0 = Math.max(0, bx0), y0 = Math.max(0, by0);
      const x1 = Math.min(g.bloom.width, bx1), y1 = Math.min(g.bloom.height, by1);
      if (x1 <= x0 || y1 <= y0) return;
      if (layered && !g.covered(x0 * kx, y0 * ky, x1 * kx, y1 * ky)) return;
      g.ctx.drawImage(g.bloom, x0, y0, x1 - x0, y1 - y0, g.ox + x0 * kx, g.oy + y0 * ky, (x1 - x0) * kx, (y1 - y0) * ky);
      if (layered) {
        const n = g.bandsTaken++ * 4;
        lit[n] = x0, lit[n + 1] = y0, lit[n + 2] = x1, lit[n + 3] = y1;
      }
    };
  }
  g.bandKx = kx;
  g.bandKy = ky;
  g.bandsTaken = 0;
  const add = g.addBand;
  let x0 = lit[0], y0 = lit[1], x1 = lit[2], y1 = lit[3];
  for (let i = 1; i < count; ++i) {
    const at = i * 4;
    if (lit[at + 1] <= y1) {  // meets the band: the band takes it in
      x0 = Math.min(x0, lit[at]);
      x1 = Math.max(x1, lit[at + 2]);
      y1 = Math.max(y1, lit[at + 3]);
    } else {
      add(x0, y0, x1, y1);
      x0 = lit[at], y0 = lit[at + 1], x1 = lit[at + 2], y1 = lit[at + 3];
    }
  }
  add(x0, y0, x1, y1);
  const taken = g.bandsTaken;
  // The bands added here leave the layer (their places were noted over the halos already
  // read: a band is noted only after every halo before it has been taken in).
  const b = g.bloomCtx;
  b.setTransform(1, 0, 0, 1, 0, 0);
  for (let i = 0; i < taken * 4; i += 4) b.clearRect(lit[i] - 1, lit[i + 1] - 1, lit[i + 2] - lit[i] + 2, lit[i + 3] - lit[i + 1] + 2);
  g.setLight(false);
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

void CanvasDrawer::DrawText(const DrawOp& op) {
  const Color& c = op.color;
  if (op.name->empty() || !(op.pixels >= 1) || c.a <= 0) return;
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
  gloop_canvas_text(it->second.id, op.x, op.y, AlignCode(op.align), c.a);
}

DrawOp CanvasDrawer::Reached(const PictureRecipe& recipe, const DrawOp& op) {
  // A picture with a halo reaches past its rectangle, around the same centre.
  const float reach = std::max(1.0f, recipe.reach);
  DrawOp at = op;
  at.w = op.w * reach;
  at.h = op.h * reach;
  return at;
}

void CanvasDrawer::Cover(const PictureLibrary& library, const DrawOp& op) {
  if (op.kind == DrawOp::Kind::Text) {
    // A line's width is the page's to measure: the whole width of its rows.
    if (op.pixels > 0 && op.color.a > 0) gloop_canvas_cover(0, op.y - op.pixels, viewW_, op.y + op.pixels);
    return;
  }
  const PictureRecipe* recipe = library.Find(*op.name);
  if (!recipe || op.color.a <= 0) return;
  const DrawOp at = Reached(*recipe, op);
  const float cx = op.x + op.w * 0.5f, cy = op.y + op.h * 0.5f;
  // A turned picture stays within the circle through its corners.
  const float rx = at.angle != 0 ? std::hypot(at.w, at.h) * 0.5f : at.w * 0.5f;
  const float ry = at.angle != 0 ? rx : at.h * 0.5f;
  gloop_canvas_cover(cx - rx, cy - ry, cx + rx, cy + ry);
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

void CanvasDrawer::DrawGlows(const PictureLibrary& library, float intensity, float viewW, float viewH, bool layered) {
  if (glows_.empty()) return;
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
  gloop_canvas_glows_begin(bw, bh, layered, static_cast<int>(viewW), static_cast<int>(viewH));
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
    gloop_canvas_halo(id, left + w * 0.5f, top + h * 0.5f, static_cast<float>(iw + 2 * haloMargin_) * sx,
                      static_cast<float>(ih + 2 * haloMargin_) * sy, static_cast<float>(g.op.angle), g.op.flipX,
                      g.op.flipY, Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), g.excess.a, haloShares_);
  }
  gloop_canvas_glows_end(kx, ky);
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
  // The world's light goes on the page's light layer, but for where the interface or the parts
  // over it lie (noted first); nothing may lie over the layer but the video, which covers all.
  const bool layered = frame.worldVisible && frame.bloom && !video.showing();
  if (layered) {
    gloop_canvas_cover_clear();
    for (const std::vector<DrawOp>* ops : {&frame.interface, &frame.over})
      for (const DrawOp& op : *ops) Cover(library, op);
  }
  // The world, each part with its own glow; the interface itself does not glow.
  auto drawWorld = [&](const std::vector<DrawOp>& ops, bool onLayer) {
    if (!frame.worldVisible) return;
    DrawOps(library, ops, frame.bloom);
    if (frame.bloom) DrawGlows(library, frame.bloomIntensity, vw, vh, onLayer);
    glows_.clear();
  };
  drawWorld(frame.world, layered);
  DrawOps(library, frame.interface, false);
  drawWorld(frame.over, false);
  gloop_canvas_end();
  if (video.showing()) gloop_canvas_video(x, y, w, h, video.elapsed(), SimulatedVideo::kLength);
  EndFrame();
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
  EndCacheFrame(frame_, entries_, [](Entry& e) {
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
