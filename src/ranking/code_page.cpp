// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ranking/code_page.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <optional>

namespace qelvo {
namespace {

constexpr char CodePage[] = "CP932";
constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD
constexpr char Unencodable = '?';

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

// The conversion to CP932 of this thread.
Converter& encoder()
{
    thread_local Converter converter(CodePage, "UTF-8");
    return converter;
}

bool isContinuationByte(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Length of the UTF-8 sequence starting at `text`, or 0 when it is not a well-formed one.
// Overlong forms and surrogates pass here and are rejected by iconv.
std::size_t utf8SequenceLength(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text.front());
    std::size_t length = 0;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (!isContinuationByte(static_cast<unsigned char>(text[i]))) {
            return 0;
        }
    }
    return length;
}

// CP932 bytes of one UTF-8 character, or nothing when CP932 has no such character.
std::optional<std::string> encodeCharacter(Converter& converter, std::string_view character)
{
    if (!converter.isOpen()) {
        // Without the converter only ASCII, which CP932 shares, can be stored faithfully.
        if (character.size() == 1 && static_cast<unsigned char>(character.front()) < 0x80) {
            return std::string(character);
        }
        return std::nullopt;
    }
    std::string bytes;
    // iconv drops the tag characters U+E0000..U+E007F without a word; no output is no form.
    if (!converter.convert(character, bytes) || bytes.empty()) {
        return std::nullopt;
    }
    return bytes;
}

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

std::string toCp932(std::string_view utf8, std::size_t maxBytes)
{
    std::string result;
    while (!utf8.empty()) {
        const std::size_t length = utf8SequenceLength(utf8);
        const std::size_t consumed = length == 0 ? 1 : length;
        std::optional<std::string> bytes;
        if (length != 0) {
            bytes = encodeCharacter(encoder(), utf8.substr(0, length));
        }
        const std::string piece = bytes.value_or(std::string(1, Unencodable));
        if (result.size() + piece.size() > maxBytes) {
            break;
        }
        result += piece;
        utf8.remove_prefix(consumed);
    }
    return result;
}

std::optional<std::string> cp932Character(std::string_view utf8Character)
{
    if (utf8Character.empty() || utf8SequenceLength(utf8Character) != utf8Character.size()) {
        return std::nullopt;
    }
    return encodeCharacter(encoder(), utf8Character);
}

std::string fromCp932(std::string_view cp932)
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

}  // namespace qelvo
