// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A teacher key is kept only as its SHA-256, so that a copy of the database does not hand out
// the right to clear or close its classes.

#include <string>
#include <string_view>

namespace qelvo::server {

// The key's SHA-256 in lower-case hexadecimal (64 characters).
std::string teacherKeyHash(std::string_view key);

// Whether `given` is the key whose hash is `storedHash`, compared in a time that does not
// depend on where the two differ.
bool isTeacherKey(std::string_view given, std::string_view storedHash);

}  // namespace qelvo::server
