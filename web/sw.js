// Offline cache: everything the page needs, stored on the first visit and
// served from the cache afterwards; the denser art set is stored when the
// page first fetches it. The cache name changes with every build, so a new
// build replaces the old files whole.
'use strict';

const CACHE = 'skyhop-@SKYHOP_WEB_BUILD@';
const FILES = [
  './',
  'index.html',
  'page.css',
  'page.js',
  'skyhop.js',
  'skyhop.wasm',
  'skyhop-data.js',
  'skyhop.data',
  'manifest.webmanifest',
  'icon-192.png',
  'icon-512.png',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('skyhop-') && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  if (url.origin !== self.location.origin) return;
  // The page's own query (?trace, ?launch) does not make another file.
  event.respondWith(
    caches.match(event.request, { ignoreSearch: true }).then(
      (hit) =>
        hit ||
        fetch(event.request).then((response) => {
          if (response.ok && url.pathname.includes('skyhop-dense')) {
            const copy = response.clone();
            caches.open(CACHE).then((cache) => cache.put(event.request, copy));
          }
          return response;
        }),
    ),
  );
});
