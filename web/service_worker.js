// Keeps the page's files for starting again without a network. A request
// for one of them goes to the network first, so that a new version arrives
// whole, and falls back to the copy kept from the last visit.
'use strict';

var CACHE = 'qbx-page';
// Relative to the page's folder; './' is the folder itself.
var FILES = ['./', 'index.html', 'page.css', 'page.js', 'console.js', 'touch_keys.js', 'xterm.js', 'xterm.css',
             'qbx.js', 'qbx.wasm', 'qbx.data', 'manifest.webmanifest', 'icon.svg', 'icon-192.png', 'icon-512.png'];

function nameOf(url) {
  var scope = self.registration.scope;
  return url.startsWith(scope) ? url.slice(scope.length).replace(/[?#].*$/, '') || './' : null;
}

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE)
    .then(function (cache) {
      return cache.addAll(FILES.map(function (name) { return new Request(name, { cache: 'reload' }); }));
    })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) { event.waitUntil(self.clients.claim()); });

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || FILES.indexOf(nameOf(request.url)) < 0) return;
  event.respondWith(fetch(request)
    .then(function (response) {
      if (response.ok) {
        var copy = response.clone();
        event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.put(request, copy); }));
      }
      return response;
    })
    .catch(function () {
      return caches.match(request, { ignoreSearch: true }).then(function (kept) { return kept || Response.error(); });
    }));
});
