// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps every file of the site so that a class can play without the network after one visit.
// scripts/web-site.py writes the file list and a version made from the files' bytes into the
// next line; a changed site is therefore a changed worker, which the browser installs on the
// next visit, and which then drops the cache of the version before it.
const PRECACHE = { version: "unbuilt", files: [] };
const CACHE_PREFIX = "qelvo-";
const CACHE = CACHE_PREFIX + PRECACHE.version;

self.addEventListener("install", (event) => {
  event.waitUntil(
    (async () => {
      const cache = await caches.open(CACHE);
      // "reload": never fill the new cache from the HTTP cache of the version before.
      await cache.addAll(PRECACHE.files.map((file) => new Request(file, { cache: "reload" })));
      await self.skipWaiting();
    })(),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys()) {
        if (name.startsWith(CACHE_PREFIX) && name !== CACHE) await caches.delete(name);
      }
      await self.clients.claim();
    })(),
  );
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(cachedOrNetwork(request));
});

async function cachedOrNetwork(request) {
  const cache = await caches.open(CACHE);
  // A page opened with a query is still the one cached page.
  const cached = await cache.match(request, { ignoreSearch: request.mode === "navigate" });
  return cached || fetch(request);
}
