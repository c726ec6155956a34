// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps every file of the site so that a class can play without the network after one visit.
// scripts/web-site.py writes the manifest (each file's size and SHA-256) and a version made from
// the files' bytes into the next line; a changed site is therefore a changed worker, which the
// browser installs on the next visit, and which takes over when the page lets it (between
// games) and then drops the cache of the version before it.
//
// An update must never break a page that works. A host can answer 200 with the wrong body (its
// index.html in place of a missing file, a file cut short by an upload), so a new version is
// installed only when every file it fetched is the one built and qelvo.wasm compiles; otherwise
// the install fails, the old worker and its cache stay, and the browser tries again at its next
// update check. A cache that lost a file (the browser or the player cleared part of it) is
// filled again from the network, so that no version is stuck on a cache it cannot use.
//
// The files a player's page never fetches (the manifest's onDemand: the install icons, the
// font's licence, the projector view's own files) are not downloaded at install; each is kept
// when first asked for and is the one built, and a new version takes over the copies its
// predecessor kept, so that an installed app's icons and an opened projector view stay offline.
//
// The page is kept once, under the site's own address ("./", what a visit navigates to), and
// answers its file's name (index.html) too.
const PRECACHE = { version: "unbuilt", files: [], onDemand: [] };
const CORE = "qelvo.wasm";
// Two copies of the site on one origin (under /a/ and /b/) share the origin's caches: each
// names its own by its scope and deletes only its own.
const SCOPE = new URL(self.registration.scope);
const OWN_CACHES = `qelvo ${SCOPE.pathname} `;
// The class server's answers are live (a class's state, its event stream): the worker leaves
// them to the network, so a stream is the page's own and never held open by the worker.
const API_PATH = `${SCOPE.pathname}api/`;
const CACHE = OWN_CACHES + PRECACHE.version;
const PAGE_FILE = new URL("index.html", SCOPE).pathname;
// Versions before the caches carried their scope were named "qelvo-" and the version.
const UNSCOPED_CACHE = /^qelvo-[0-9a-f]+$/;

const manifest = new Map(
  [...PRECACHE.files, ...PRECACHE.onDemand].map((file) => [
    new URL(file.url, self.location).href,
    file,
  ]),
);
const onDemand = new Set(PRECACHE.onDemand.map((file) => new URL(file.url, self.location).href));

self.addEventListener("install", (event) => {
  event.waitUntil(
    (async () => {
      // The first version a browser installs reads what the page just fetched.
      const fetching = self.registration.active === null ? fetchCheckedOnce : fetchChecked;
      const checked = await Promise.all(PRECACHE.files.map((file) => fetching(file.url)));
      await compileCore(checked);
      await fillCache(checked);
      await carryOverOnDemand();
    })(),
  );
});

// A new version waits until the page says no game is running (updates.js).
self.addEventListener("message", (event) => {
  if (event.data === "skipWaiting") event.waitUntil(self.skipWaiting());
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys()) {
        if (name !== CACHE && (await isOwnCache(name))) await caches.delete(name);
      }
      await self.clients.claim();
    })(),
  );
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) return;
  if (url.pathname.startsWith(API_PATH)) return;
  if (request.mode === "navigate") event.waitUntil(startRepair());
  event.respondWith(cachedOrNetwork(request));
});

// Fetches a file of the manifest past the HTTP cache (which may hold the version before) and
// resolves {url, response, body} once its size and hash are the built ones; rejects otherwise.
// `response` is still unread, to be kept as the host sent it.
async function fetchChecked(url) {
  return fetchBuilt(url, "reload");
}

// The same for the first version a browser installs, which takes the copy in the HTTP cache
// when it is the file built: the page registers the worker once it has loaded (updates.js), so
// that the site is not downloaded a second time on a first visit. A file the cache lacks or
// holds with other bytes is downloaded as by fetchChecked.
async function fetchCheckedOnce(url) {
  try {
    return await fetchBuilt(url, "force-cache");
  } catch {
    return fetchChecked(url);
  }
}

async function fetchBuilt(url, cache) {
  const fetched = await fetch(new Request(url, { cache }));
  if (!fetched.ok) throw new Error(`${url}: HTTP ${fetched.status}`);
  const response = fetched.clone();
  const body = await fetched.arrayBuffer();
  if (!(await isBuilt(body, url))) {
    throw new Error(`${url}: ${body.byteLength} bytes that are not the file built`);
  }
  return { url, response, body };
}

async function isBuilt(body, url) {
  const file = manifest.get(new URL(url, self.location).href);
  return body.byteLength === file.size && (await sha256(body)) === file.sha256;
}

async function compileCore(checked) {
  const core = checked.find((file) => file.url === CORE);
  if (core) await WebAssembly.compile(core.body);
}

// A failed put leaves no half-filled cache behind for this version.
async function fillCache(checked) {
  const cache = await caches.open(CACHE);
  try {
    await Promise.all(checked.map((file) => cache.put(file.url, file.response)));
  } catch (error) {
    await caches.delete(CACHE);
    throw error;
  }
}

// The files kept on demand by an earlier version (or another cache of this scope) whose bytes
// are still the ones built. A copy that cannot be carried over is fetched again when asked for.
async function carryOverOnDemand() {
  const cache = await caches.open(CACHE);
  for (const url of onDemand) {
    try {
      const kept = await caches.match(url);
      if (kept && (await isBuilt(await kept.clone().arrayBuffer(), url))) {
        await cache.put(url, kept);
      }
    } catch (error) {
      console.warn(error);
    }
  }
}

// In base64 (as the manifest writes it), which keeps the manifest and so this file small.
async function sha256(body) {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", body));
  return btoa(String.fromCharCode(...digest));
}

async function isOwnCache(name) {
  if (name.startsWith(OWN_CACHES)) return true;
  // An unscoped cache is this scope's when it holds this scope's page.
  return (
    UNSCOPED_CACHE.test(name) && (await (await caches.open(name)).match(SCOPE.href)) !== undefined
  );
}

async function cachedOrNetwork(request) {
  const cache = await caches.open(CACHE);
  // A page opened with a query or by its file's name is still the one cached page.
  const key = new URL(request.url).pathname === PAGE_FILE ? SCOPE.href : request;
  const cached = await cache.match(key, { ignoreSearch: request.mode === "navigate" });
  if (cached) return cached;
  const response = await fetch(request);
  if (onDemand.has(request.url)) await keepIfBuilt(cache, request.url, response.clone());
  return response;
}

// A file kept on demand is kept only as built, like every file the install fetched.
async function keepIfBuilt(cache, url, response) {
  try {
    if (response.ok && (await isBuilt(await response.clone().arrayBuffer(), url))) {
      await cache.put(url, response);
    }
  } catch (error) {
    console.warn(error);
  }
}

// At every visit: each file of the manifest that the cache lacks or holds with other bytes is
// fetched again and kept when it is the one built. One repair at a time.
let repairing = null;

function startRepair() {
  repairing ??= repairCache().finally(() => {
    repairing = null;
  });
  return repairing;
}

async function repairCache() {
  const cache = await caches.open(CACHE);
  for (const { url } of PRECACHE.files) {
    const cached = await cache.match(url);
    if (cached && (await isBuilt(await cached.arrayBuffer(), url))) continue;
    try {
      await cache.put(url, (await fetchChecked(url)).response);
    } catch (error) {
      // Offline, or the host has moved on to another version: the update check installs that.
      console.warn(error);
    }
  }
}
