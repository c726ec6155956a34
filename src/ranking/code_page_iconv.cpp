// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// CP932 through the C library's iconv: the desktop's conversion, and the source of the table
// the browser build uses.

#include "ranking/code_page_backend.h"

#include <iconv.h>

#include <array>
#include <cerrno>

namespace qelvo::cp932 {
namespace {

constexpr char CodePage[] = "CP932";
constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD

// One iconv conversion descriptor. CP932 and UTF-8 carry no shift state, so a descriptor can be
// reused character after character and call after call; each thread keeps its own.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (isOpen()) {
            iconv_close(cd_);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool isOpen() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts as much of `in` as it can into `out`; returns false at an invalid or incomplete
    // sequence, leaving `in` at its first byte.
    bool convert(std::string_view& in, std::string& out)
    {
        std::array<char, 64> buffer{};
        while (!in.empty()) {
            char* inPtr = const_cast<char*>(in.data());
            std::size_t inLeft = in.size();
            char* outPtr = buffer.data();
            std::size_t outLeft = buffer.size();
            const std::size_t result = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            const int error = errno;
            out.append(buffer.data(), static_cast<std::size_t>(outPtr - buffer.data()));
            in.remove_prefix(in.size() - inLeft);
            if (result == static_cast<std::size_t>(-1) && error != E2BIG) {
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
                return false;
            }
        }
        return true;
    }

private:
    iconv_t cd_;
};

std::string decodeWithoutConverter(std::string_view cp932)
{
    std::string text;
    for (const char byte : cp932) {
        if (static_cast<unsigned char>(byte) < 0x80) {
            text += byte;
        } else {
            text += ReplacementCharacter;
        }
    }
    return text;
}

}  // namespace

std::optional<std::string> encodeCharacter(std::string_view utf8Character)
{
    thread_local Converter converter(CodePage, "UTF-8");
    if (!converter.isOpen()) {
        // Without the converter only ASCII, which CP932 shares, can be stored faithfully.
        if (utf8Character.size() == 1 && static_cast<unsigned char>(utf8Character.front()) < 0x80) {
            return std::string(utf8Character);
        }
        return std::nullopt;
    }
    std::string bytes;
    // iconv drops the tag characters U+E0000..U+E007F without a word; no output is no form.
    if (!converter.convert(utf8Character, bytes) || bytes.empty()) {
        return std::nullopt;
    }
    return bytes;
}

std::string decode(std::string_view cp932)
{
    thread_local Converter converter("UTF-8", CodePage);
    if (!converter.isOpen()) {
        return decodeWithoutConverter(cp932);
    }
    std::string text;
    while (!converter.convert(cp932, text) && !cp932.empty()) {
        text += ReplacementCharacter;
        cp932.remove_prefix(1);
    }
    return text;
}

}  // namespace qelvo::cp932
