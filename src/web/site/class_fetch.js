// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The class-list client's requests through the browser's fetch. A path from the server's root
// (/api/classes/…) is resolved against the page's own address, so a site under a folder behind
// a proxy reaches its own server. Every request has a deadline.

const DEADLINE_MS = 15000;

/**
 * {method, path, headers: [[name, value]], body} -> {status, headers: [[name, value]], body},
 * or null when the server was not reached or its answer did not come whole in time. Never
 * rejects.
 */
export async function fetchForClass({ method, path, headers, body }, deadlineMs = DEADLINE_MS) {
  if (typeof path !== "string" || !path.startsWith("/api/")) return null;
  const deadline = new AbortController();
  const timer = setTimeout(() => deadline.abort(), deadlineMs);
  try {
    const response = await fetch(new URL(path.slice(1), document.baseURI), {
      method,
      headers: new Headers(headers ?? []),
      body: method === "GET" || method === "HEAD" ? undefined : body,
      cache: "no-store",
      signal: deadline.signal,
    });
    const text = await response.text();
    return { status: response.status, headers: [...response.headers], body: text };
  } catch {
    return null;
  } finally {
    clearTimeout(timer);
  }
}
