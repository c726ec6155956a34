// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the site is served by a class server: it answers GET api/ with {"classes": true}. A
// plain host answers 404, or its index page for every address; neither is a class server. The
// last answer is remembered, so a device offline keeps the class it had.
import { forgetLocal, readLocal, writeLocal } from "./local_values.js";
import { siteScoped } from "./storage.js";

const REMEMBERED = siteScoped("qelvo.classServer");
const DEADLINE_MS = 15000;

/** true or false as last answered on this device, or null when never asked. */
export function rememberedClassServer() {
  const value = readLocal(REMEMBERED);
  return value === null ? null : value === "yes";
}

/**
 * Asks the server; resolves true or false, remembered, or null (the last answer kept) when it
 * could not be asked: no network, no answer in time, or a proxy's error while the server is down.
 */
export async function askClassServer(deadlineMs = DEADLINE_MS) {
  const answer = await detectionAnswer(deadlineMs);
  if (answer !== null) writeLocal(REMEMBERED, answer ? "yes" : "no");
  return answer;
}

/**
 * Whether the site has a class server: as it answers now, or, when it cannot be asked, as it
 * answered last or as an address that joins a class says.
 */
export async function hasClassServer() {
  const detected = await askClassServer();
  return detected ?? (Boolean(rememberedClassServer()) || classInAddress() !== null);
}

/**
 * Whether the address asks to join a class: the code it names, or null. The projector view's
 * address names a class to show, not one to join.
 */
export function classInAddress() {
  const query = new URLSearchParams(location.search);
  return query.has("view") ? null : query.get("class");
}

export function forgetClassServer() {
  forgetLocal(REMEMBERED);
}

async function detectionAnswer(deadlineMs) {
  const deadline = new AbortController();
  const timer = setTimeout(() => deadline.abort(), deadlineMs);
  try {
    const response = await fetch(new URL("api/", document.baseURI), {
      cache: "no-store",
      headers: { Accept: "application/json" },
      signal: deadline.signal,
    });
    if (response.status >= 500) return null;
    if (!response.ok || !isJson(response)) return false;
    const body = await response.json().catch(() => null);
    return body?.classes === true;
  } catch {
    return null;
  } finally {
    clearTimeout(timer);
  }
}

function isJson(response) {
  return /^application\/json\b/i.test(response.headers.get("Content-Type") ?? "");
}
