// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The core's WebAssembly file, fetched so that the first HTML's preload of it is its only
// download in every engine. WebKit hands a preload only to a fetch of the same no-cors mode with
// credentials (index.html's preload has no crossorigin attribute for that reason); for a file of
// the page's own origin that mode still gives a response the page can read. The runtime's own
// fetch asks in cors mode and would download the file a second time there.
const CORE_FILE = new URL("qelvo.wasm", import.meta.url);

// The runtime's `instantiateWasm` hook, and a promise that rejects when the core cannot be
// instantiated (the runtime itself learns of no failure of a hook it handed the work to).
export function coreInstantiation() {
  let fail;
  const failed = new Promise((_, reject) => (fail = reject));
  const instantiateWasm = (imports, receiveInstance) => {
    instantiate(imports).then(({ instance, module }) => receiveInstance(instance, module), fail);
    return {};
  };
  return { instantiateWasm, failed };
}

async function instantiate(imports) {
  const response = await fetch(CORE_FILE, { mode: "no-cors", credentials: "include" });
  if (!response.ok) throw new Error(`${CORE_FILE}: HTTP ${response.status}`);
  // Compiled while it arrives where the host sends it as WebAssembly; from its bytes otherwise.
  const type = response.headers.get("Content-Type") ?? "";
  if (WebAssembly.instantiateStreaming && type.split(";")[0].trim() === "application/wasm") {
    return WebAssembly.instantiateStreaming(response, imports);
  }
  return WebAssembly.instantiate(await response.arrayBuffer(), imports);
}
