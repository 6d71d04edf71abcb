// The game's service worker: every file the page loads, kept under a cache named after this
// build's contents and served from it first, so the game starts and plays with no network.
// A new build installs beside the running one and takes over only when no page of the old one
// is open (the next launch), never in the middle of a run; its start clears the older caches.
'use strict';
const CACHE = 'gloop-@GLOOP_BUILD@';
const FILES = [@GLOOP_FILES@];

self.addEventListener('install', (e) => {
  // Straight from the network, past the browser's own cache, so the copies are this build's.
  e.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES.map((f) => new Request(f, { cache: 'reload' })))));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('gloop-') && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener('fetch', (e) => {
  const req = e.request;
  if (req.method !== 'GET') return;
  const url = new URL(req.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  // The page's address may carry a query (?scene=2, ?record): it is still the one page.
  const name = url.pathname.slice(scope.pathname.length);
  const file = name === '' ? 'index.html' : name;
  if (!FILES.includes(file)) return;
  e.respondWith(caches.open(CACHE).then((c) => c.match(file)).then((hit) => hit || fetch(req)));
});
