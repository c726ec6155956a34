// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shared/json_value.h"

#include "shared/utf8.h"

#include <limits>
#include <utility>

namespace qelvo {
namespace {

// A recursive descent over the text; each reader returns false at the first fault.
class JsonReader {
public:
    explicit JsonReader(std::string_view text) : text_(text) {}

    // Skips a leading byte order mark, reads one value from depth 0 and then demands the end of
    // the text, so "1 2" is refused although its first value reads well. Empty text fails in
    // readValue.
    std::optional<JsonValue> document()
    {
        constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
        if (text_.substr(0, ByteOrderMark.size()) == ByteOrderMark) {
            at_ = ByteOrderMark.size();
        }
        JsonValue value;
        if (!readValue(value, 0)) {
            return std::nullopt;
        }
        // readValue skips only the space before a value, so the space after the outermost one has
        // to go here, before the test for the end.
        skipSpace();
        if (at_ != text_.size()) {
            return std::nullopt;
        }
        return value;
    }

private:
    bool atEnd() const { return at_ >= text_.size(); }
    // The '\0' given at the end matches no case, digit or hex digit in the callers, so text that
    // is cut short fails there as a wrong character would.
    char peek() const { return atEnd() ? '\0' : text_[at_]; }

    // Moves on only when the character matches, so callers can use it as a test for an optional
    // character and try something else at the same place.
    bool take(char wanted)
    {
        if (atEnd() || text_[at_] != wanted) {
            return false;
        }
        ++at_;
        return true;
    }

    void skipSpace()
    {
        while (!atEnd() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' ||
                            text_[at_] == '\r')) {
            ++at_;
        }
    }

    // Chooses the reader by the first character after any space. `value` must be freshly made: the
    // cases for false and null rely on its defaults.
    bool readValue(JsonValue& value, int depth)
    {
        skipSpace();
        switch (peek()) {
        case '{':
            value.kind = JsonValue::Kind::Object;
            // Depth counts the containers already open, which bounds the recursion: 32 nested
            // arrays are read at depths 0 to 31, and a 33rd, at depth 32, is refused. A plain
            // value at depth 32 still passes.
            return depth < JsonMostDepth && readObject(value, depth + 1);
        case '[':
            value.kind = JsonValue::Kind::Array;
            return depth < JsonMostDepth && readArray(value, depth + 1);
        case '"':
            value.kind = JsonValue::Kind::String;
            return readString(value.text);
        case 't':
            value.kind = JsonValue::Kind::Boolean;
            value.boolean = true;
            return readWord("true");
        case 'f':
            value.kind = JsonValue::Kind::Boolean;
            return readWord("false");
        case 'n':
            return readWord("null");
        default:
            value.kind = JsonValue::Kind::Integer;
            return readInteger(value.integer);
        }
    }

    // Doesn't look at what follows the word: in "nullx" the x is left for the caller, which finds
    // neither a comma, a closing bracket nor the end there.
    bool readWord(std::string_view word)
    {
        if (text_.substr(at_, word.size()) != word) {
            return false;
        }
        at_ += word.size();
        return true;
    }

    bool readObject(JsonValue& object, int depth)
    {
        ++at_;  // {
        skipSpace();
        if (take('}')) {
            return true;
        }
        // A comma always leads back to another key, so the trailing comma in {"a":1,} fails when
        // readString meets the brace instead of a quote.
        do {
            skipSpace();
            std::string key;
            JsonValue value;
            if (!readString(key)) {
                return false;
            }
            skipSpace();
            if (!take(':') || !readValue(value, depth)) {
                return false;
            }
            addField(object, std::move(key), std::move(value));
            skipSpace();
        } while (take(','));
        return take('}');
    }

    // Keeps keys and items the same length, which field() relies on. With {"a":1,"b":2,"a":3} the
    // keys stay a, b and the items become 3, 2.
    static void addField(JsonValue& object, std::string key, JsonValue value)
    {
        for (std::size_t i = 0; i < object.keys.size(); ++i) {
            if (object.keys[i] == key) {
                object.items[i] = std::move(value);
                return;
            }
        }
        object.keys.push_back(std::move(key));
        object.items.push_back(std::move(value));
    }

    bool readArray(JsonValue& array, int depth)
    {
        ++at_;  // [
        skipSpace();
        if (take(']')) {
            return true;
        }
        // After a comma a value must follow: in [1,] the bracket falls to readInteger, which
        // refuses it.
        do {
            JsonValue item;
            if (!readValue(item, depth)) {
                return false;
            }
            array.items.push_back(std::move(item));
            skipSpace();
        } while (take(','));
        return take(']');
    }

    // -?(0|[1-9][0-9]*), and nothing of a fraction or an exponent after it.
    bool readInteger(std::int64_t& value)
    {
        const bool negative = take('-');
        if (atEnd() || peek() < '0' || peek() > '9') {
            return false;
        }
        // Gathered as a negative number, whose range reaches one further than the positive.
        constexpr std::int64_t Lowest = std::numeric_limits<std::int64_t>::min();
        std::int64_t gathered = 0;
        const bool leadingZero = peek() == '0';
        while (!atEnd() && peek() >= '0' && peek() <= '9') {
            const int digit = text_[at_++] - '0';
            // Tests before multiplying, since signed overflow is undefined. The division truncates
            // towards zero: with -922337203685477580 gathered, a digit 8 gives exactly Lowest and
            // passes, while for a 9 the bound is -922337203685477579 and the number is refused.
            if (gathered < (Lowest + digit) / 10) {
                return false;
            }
            gathered = gathered * 10 - digit;
            // Stops after a leading zero, so in "01" the 1 is still ahead and the test below
            // refuses it.
            if (leadingZero) {
                break;
            }
        }
        if (peek() == '.' || peek() == 'e' || peek() == 'E' || (peek() >= '0' && peek() <= '9')) {
            return false;
        }
        // 9223372036854775808 without a sign gathers to Lowest too, but its negation does not fit
        // in 64 bits.
        if (!negative && gathered == Lowest) {
            return false;
        }
        value = negative ? gathered : -gathered;
        return true;
    }

    bool readString(std::string& out)
    {
        if (!take('"')) {
            return false;
        }
        while (!atEnd()) {
            const auto byte = static_cast<unsigned char>(text_[at_]);
            if (byte == '"') {
                ++at_;
                return true;
            }
            if (byte < 0x20U) {
                return false;
            }
            if (byte == '\\') {
                ++at_;
                if (!readEscape(out)) {
                    return false;
                }
                continue;
            }
            // The loop condition ensures at least one byte here, as sequenceAt requires.
            const utf8::Sequence sequence = utf8::sequenceAt(text_.substr(at_));
            if (!sequence.wellFormed) {
                return false;
            }
            out += text_.substr(at_, sequence.length);
            at_ += sequence.length;
        }
        return false;
    }

    bool readEscape(std::string& out)
    {
        // The two strings run in parallel: the letter at an index in Escaped stands for the
        // character at that index in Meant, so b, at 3, gives a backspace. Keep their order and
        // length alike.
        constexpr std::string_view Escaped = "\"\\/bfnrt";
        constexpr std::string_view Meant = "\"\\/\b\f\n\r\t";
        if (atEnd()) {
            return false;
        }
        const char c = text_[at_++];
        if (c == 'u') {
            return readCodePoint(out);
        }
        const std::size_t which = Escaped.find(c);
        if (which == std::string_view::npos) {
            return false;
        }
        out += Meant[which];
        return true;
    }

    // After \u: a character of the basic plane, or a surrogate pair's two escapes.
    bool readCodePoint(std::string& out)
    {
        std::optional<char32_t> unit = readHex4();
        // A trailing surrogate cannot come first; a leading one goes on to need its partner right
        // behind it.
        if (!unit || (*unit >= 0xDC00 && *unit < 0xE000)) {
            return false;
        }
        char32_t codePoint = *unit;
        if (*unit >= 0xD800 && *unit < 0xDC00) {
            if (!readWord("\\u")) {
                return false;
            }
            const std::optional<char32_t> trail = readHex4();
            if (!trail || *trail < 0xDC00 || *trail >= 0xE000) {
                return false;
            }
            // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            codePoint = 0x10000 + ((*unit - 0xD800) << 10) + (*trail - 0xDC00);
        }
        out += utf8::of(codePoint);
        return true;
    }

    // Takes exactly four digits in either case, so a fifth is left as ordinary text of the string.
    std::optional<char32_t> readHex4()
    {
        char32_t value = 0;
        for (int i = 0; i < 4; ++i, ++at_) {
            const char c = peek();
            int digit = 0;
            if (c >= '0' && c <= '9') {
                digit = c - '0';
            } else if (c >= 'a' && c <= 'f') {
                digit = c - 'a' + 10;
            } else if (c >= 'A' && c <= 'F') {
                digit = c - 'A' + 10;
            } else {
                return std::nullopt;
            }
            value = value * 16 + static_cast<char32_t>(digit);
        }
        return value;
    }

    std::string_view text_;
    // Never passes text_.size(): substr throws for a start beyond the end, and readWord calls it
    // without a test of its own.
    std::size_t at_ = 0;
};

}  // namespace

// The pointer leads into this value's own items, so it holds only while this object lives and its
// items are unchanged.
const JsonValue* JsonValue::field(std::string_view key) const
{
    if (kind != Kind::Object) {
        return nullptr;
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == key) {
            return &items[i];
        }
    }
    return nullptr;
}

// A missing key and a value of another kind both give nullptr, so a caller needs one test before
// reading the member for that kind.
const JsonValue* JsonValue::field(std::string_view key, Kind wanted) const
{
    const JsonValue* found = field(key);
    return found && found->is(wanted) ? found : nullptr;
}

// The reader only views `text` during this call; the strings in the result are copies, so the
// result may outlive it.
std::optional<JsonValue> readJson(std::string_view text)
{
    return JsonReader(text).document();
}

}  // namespace qelvo
