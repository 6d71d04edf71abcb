// The page's loader: the progress bar of the module's download (the page itself asks for the
// module, compiles it and runs its script: index.html), the message if it cannot be loaded, and
// once the game's frames run, the font and the offline copy. Also offers the page's tests
// hooks: the game's state dump, and a scripted run replayed headlessly with the sha256 of its
// dumps. It runs as soon as it has arrived, the page's body read or not: its elements are
// looked up as they are needed.
(function () {
  'use strict';
  const element = (id) => document.getElementById(id);
  const files = ['gloop.wasm', 'DejaVuSans-Bold.ttf'];
  const loaded = files.map(() => 0);
  const sizes = files.map(() => 0);

  function progress() {
    const total = sizes.reduce((a, b) => a + b, 0);
    const done = loaded.reduce((a, b) => a + b, 0);
    const fill = element('fill');
    if (fill) fill.style.width = (total > 0 ? Math.min(100, (100 * done) / total) : 0) + '%';
  }

  // A file as it arrives, its bytes counted into the bar from a copy of the stream, so the
  // file itself goes on whole to whoever reads it (the module is compiled as it downloads).
  async function fetchCounted(i, asked) {
    const res = await (asked || fetch(files[i]));
    if (!res.ok) throw new Error(files[i] + ': ' + res.status);
    sizes[i] = Number(res.headers.get('Content-Length')) || 1;
    const done = () => {
      loaded[i] = sizes[i];
      progress();
    };
    if (!res.body || !res.body.getReader) {
      done();
      return res;
    }
    const reader = res.clone().body.getReader();
    (async () => {
      for (let n = 0; ; ) {
        const { done: end, value } = await reader.read();
        if (end) break;
        n += value.length;
        loaded[i] = Math.min(n, sizes[i]);
        progress();
      }
    })().catch(done);
    return res;
  }

  // Once the game runs, the service worker keeps a copy of it for the next launch without a
  // network; it waits until then so as not to share the first load's bandwidth.
  function keepOffline() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').catch((e) => console.log('gloop: no offline copy: ' + e.message));
  }

  // The page is the game's alone: no zoom, no scroll, no menu under a long press.
  for (const t of ['gesturestart', 'dblclick', 'contextmenu']) document.addEventListener(t, (e) => e.preventDefault());
  document.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });

  const say = (text) => {
    const status = element('status');
    if (status) status.textContent = text;
    else document.addEventListener('DOMContentLoaded', () => say(text));
  };
  fetchCounted(0, window.gloopWasm.then((m) => m.counted)).catch(() => {});
  // The font is asked for once the game's frames run, not beside the module: the module is what
  // the first frame waits for, and the logo sets no text; a text set in the browser's own font
  // meanwhile is set again once the game's is in.
  const fetchFont = () =>
    fetchCounted(1)
      .then((res) => res.arrayBuffer())
      .then(async (font) => {
        const face = new FontFace('GloopText', font);
        document.fonts.add(await face.load());
        window.Module.gloopFontGeneration = (window.Module.gloopFontGeneration || 1) + 1;
      })
      .catch(() => console.log('gloop: the font could not be read; text falls back to the browser\'s own'));
  window.gloopPage.loaderRan({
    failed: (e) => {
      say('The game could not be loaded.');
      console.log('gloop: ' + e.message);
    },
    started: () => {
      element('loader').classList.add('done');
      fetchFont();
      keepOffline();
    },
  });

  window.gloopTest = {
    /// The game's state dump as it stands (an object).
    dump() {
      return JSON.parse(Module.UTF8ToString(Module._gloop_web_dump()));
    },
    /// Replays a script headlessly; resolves to the sha256 (hex) of its dumps and their text.
    async sim(text) {
      const n = Module.lengthBytesUTF8(text) + 1;
      const p = Module._malloc(n);
      const len = Module._malloc(4);
      Module.stringToUTF8(text, p, n);
      const r = Module._gloop_web_sim(p, len);
      const bytes = Module.HEAPU8.slice(r, r + Module.HEAP32[len >> 2]);
      Module._free(p);
      Module._free(len);
      const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
      return {
        sha256: Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join(''),
        text: new TextDecoder().decode(bytes),
      };
    },
    /// Runs frames (with ?step in the address, the only frames there are).
    frames(count) {
      Module._gloop_web_frames(count);
    },
    /// The heap allocations each of `count` frames makes (with ?step).
    frameAllocations(count) {
      const made = [];
      for (let i = 0; i < count; ++i) {
        const before = Module._gloop_web_allocations();
        Module._gloop_web_frames(1);
        made.push(Module._gloop_web_allocations() - before);
      }
      return made;
    },
    /// What each of `count` frames did (with ?step): the heap allocations of the whole frame
    /// and of its drawing, the pictures, halos and texts the drawing began or put on the page,
    /// and what the game made for the first time (objects, sounds, room for sequences).
    frameDrawing(count) {
      const frames = [];
      for (let i = 0; i < count; ++i) {
        const all = Module._gloop_web_allocations(), drawing = Module._gloop_web_draw_allocations();
        const pictures = Module._gloop_web_pictures_made(), made = Module._gloop_web_things_made();
        Module._gloop_web_frames(1);
        frames.push({ allocations: Module._gloop_web_allocations() - all,
          drawing: Module._gloop_web_draw_allocations() - drawing,
          pictures: Module._gloop_web_pictures_made() - pictures, made: Module._gloop_web_things_made() - made });
      }
      return frames;
    },
    /// A point's place on the page (CSS pixels from the canvas's corner): a world point, or a
    /// point of a 1080-pixel-wide screen as `gloop sim` scripts give them.
    toPage(x, y, world) {
      const out = Module._malloc(8);
      Module._gloop_web_to_page(x, y, world ? 1 : 0, out);
      const p = { x: Module.HEAPF32[out >> 2], y: Module.HEAPF32[(out >> 2) + 1] };
      Module._free(out);
      return p;
    },
    /// Every interface element shown, in drawing order: its object's path and its rectangle on
    /// the page (CSS pixels from the canvas's corner: x, y, w, h).
    interface() {
      return JSON.parse(Module.UTF8ToString(Module._gloop_web_interface()));
    },
    /// The screen's safe-area insets as the game has them: view pixels from each edge.
    safeArea() {
      const out = Module._malloc(16);
      Module._gloop_web_safe_area(out);
      const [left, top, right, bottom] = Module.HEAPF32.slice(out >> 2, (out >> 2) + 4);
      Module._free(out);
      return { left, top, right, bottom };
    },
    /// Milliseconds from the page's start to its first drawn frame (0 until then).
    firstFrameMs() {
      return (window.Module && Module.gloopFirstFrameAt) || 0;
    },
  };
})();
