// The page's service worker: keeps one build of the game (the page, its code, the content, the icons) so that
// it starts offline and without waiting for the network. Each build is its own cache, named after the build's
// version (scripts/web writes it in below); a new build is fetched whole, then replaces the old one at once.
'use strict';
const version = '@BUILD_VERSION@';
const cacheName = 'stackmine-' + version;
const files = ['./', 'index.js', 'index.wasm', 'index.data', 'build.json', 'manifest.webmanifest',
               'icons/icon-192.png', 'icons/icon-512.png', 'icons/icon-maskable-512.png', 'icons/icon-180.png',
               'icons/icon-32.png'];

self.addEventListener('install', (event) => {
  // Through the browser's cache, which the host has each file checked against: what the page has just
  // downloaded is not downloaded twice, and nothing from another build gets in.
  event.waitUntil(caches.open(cacheName)
    .then((cache) => cache.addAll(files.map((f) => new Request(f, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('stackmine-') && n !== cacheName)
                                      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page's address carries the command line (?autoplay=1...): any of them is the one cached page. Other
  // addresses of the site are not the game's and go to the network.
  const address = new URL(request.url);
  const page = request.mode === 'navigate' && address.pathname === new URL(self.registration.scope).pathname;
  if (request.mode === 'navigate' && !page) return;
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(page ? './' : request, { ignoreSearch: page }))
    .then((cached) => (cached ? decoded(cached) : fetch(request))));
});

// A cached answer holds its body decoded, but still the host's Content-Encoding and the Content-Length of the
// compressed bytes: the page would count the decoded bytes against that length and show more than the total.
function decoded(response) {
  if (!response.headers.has('Content-Encoding')) return response;
  const headers = new Headers(response.headers);
  headers.delete('Content-Encoding');
  headers.delete('Content-Length');
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
}
