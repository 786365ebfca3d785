// Keeps the page's files for starting at once, offline too. A start is
// served from the copies kept; a new version (a new build is a new worker,
// which the browser looks for on each visit) is fetched whole beside them,
// each file checked against its SHA-256, and takes over for the next
// start: the page then says that a reload brings it.
'use strict';

// Relative to the page's folder ('./' is the folder itself): name ->
// SHA-256 of its bytes, filled in by the build.
var FILES = {};
var CACHE_PREFIX = 'qbx-page';
var CACHE = CACHE_PREFIX + '-' + VERSION;

function nameOf(url) {
  var scope = self.registration.scope;
  return url.startsWith(scope) ? url.slice(scope.length).replace(/[?#].*$/, '') || './' : null;
}

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), function (b) { return (b < 16 ? '0' : '') + b.toString(16); }).join('');
}

// The file as this version has it, or an error. The first install takes
// what the page has just fetched from the browser's HTTP cache; an update
// asks the server past it (a plain static server sends Last-Modified only,
// which the HTTP cache would answer itself), then for a fresh copy.
function fetchChecked(name, modes) {
  return fetch(new Request(name, { cache: modes[0] }))
    .then(function (response) {
      if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
      return response.arrayBuffer().then(function (bytes) {
        return crypto.subtle.digest('SHA-256', bytes).then(function (digest) {
          if (hex(digest) !== FILES[name]) throw new Error(name + ': not this version');
          // Kept as the bytes arrived decoded: no transfer's headers go with them.
          var type = response.headers.get('content-type');
          return new Response(bytes, { status: 200, headers: type ? { 'content-type': type } : {} });
        });
      });
    })
    .catch(function (error) {
      if (modes.length > 1) return fetchChecked(name, modes.slice(1));
      throw error;
    });
}

// Every file, or none: a failed install leaves the version kept before in
// charge, and the browser tries again on a later visit. Names with the same
// bytes ('./' and 'index.html') are fetched once.
function keepVersion() {
  return caches.keys().then(function (names) {
    var first = !names.some(function (name) { return name.startsWith(CACHE_PREFIX); });
    var modes = first ? ['force-cache', 'no-cache', 'reload'] : ['no-cache', 'reload'];
    var byHash = {};
    Object.keys(FILES).forEach(function (name) { (byHash[FILES[name]] = byHash[FILES[name]] || []).push(name); });
    return caches.open(CACHE).then(function (cache) {
      return Promise.all(Object.keys(byHash).map(function (hash) {
        var same = byHash[hash];
        return Promise.all(same.map(function (name) { return cache.match(name); })).then(function (kept) {
          if (kept.every(Boolean)) return;  // from an install that stopped half way
          return fetchChecked(same[0], modes).then(function (response) {
            return Promise.all(same.map(function (name) { return cache.put(name, response.clone()); }));
          });
        });
      }));
    });
  });
}

self.addEventListener('install', function (event) {
  event.waitUntil(keepVersion().then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys()
    .then(function (names) {
      return Promise.all(names.filter(function (name) { return name.startsWith(CACHE_PREFIX) && name !== CACHE; })
        .map(function (name) { return caches.delete(name); }));
    })
    .then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  var name = nameOf(request.url);
  if (request.method !== 'GET' || !Object.prototype.hasOwnProperty.call(FILES, name)) return;
  event.respondWith(caches.open(CACHE)
    .then(function (cache) { return cache.match(name); })
    .then(function (kept) { return kept || fetch(request); }));
});
