// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The page's modules that tests call into from a page of the site, by their own names: the site
// holds them only inside its bundle, which this entry shares.
export { fetchForClass } from "../class_fetch.js";
export { StoredRankingFile } from "../storage.js";
export * as teacherKeys from "../teacher_keys.js";
