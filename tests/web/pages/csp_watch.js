// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Records every violation of the page's Content-Security-Policy for the tests, kept in the tab's
// sessionStorage so that a reload in the middle of a test loses none. A classic script that the
// test server puts first in the test page's head, so it listens before anything can be blocked.
const CSP_VIOLATIONS = "qelvo.test.cspViolations";

function recordedViolations() {
  return JSON.parse(sessionStorage.getItem(CSP_VIOLATIONS) || "[]");
}

document.addEventListener("securitypolicyviolation", (event) => {
  const where = event.sourceFile ? ` at ${event.sourceFile}:${event.lineNumber}` : "";
  const violations = recordedViolations();
  violations.push(`${event.effectiveDirective} blocked ${event.blockedURI || "inline"}${where}`);
  sessionStorage.setItem(CSP_VIOLATIONS, JSON.stringify(violations));
});

window.cspViolations = recordedViolations;
