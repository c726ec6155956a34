// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "server/core/teacher_keys.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>
#include <stdexcept>

namespace qelvo::server {

// Turns a teacher key into the text that is kept and checks a given key against such a text. Both
// go through this hash, so the two sides are always compared in the same form.
std::string teacherKeyHash(std::string_view key)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned size = 0;
    if (EVP_Digest(key.data(), key.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("SHA-256 is not available");
    }
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text;
    for (unsigned i = 0; i < size; ++i) {
        // The high half of the byte comes first: 0xAF gives 'a', then 'f'.
        text += Hex[digest[i] >> 4U];
        text += Hex[digest[i] & 0xFU];
    }
    return text;
}

bool isTeacherKey(std::string_view given, std::string_view storedHash)
{
    const std::string hash = teacherKeyHash(given);
    // CRYPTO_memcmp reads the same number of bytes from both sides, so the lengths must agree
    // before it runs.
    return hash.size() == storedHash.size() &&
           CRYPTO_memcmp(hash.data(), storedHash.data(), hash.size()) == 0;
}

}  // namespace qelvo::server
