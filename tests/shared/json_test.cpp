// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shared/json_text.h"
#include "shared/json_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

namespace qelvo {
namespace {

using namespace std::string_literals;

// A value as compact JSON, keys in their order, so that a case can name what it read in one line.
std::string described(const JsonValue& value)
{
    // There is no default case, so a compiler that checks switches over enums can point out a kind
    // added later and not handled here.
    switch (value.kind) {
    case JsonValue::Kind::Null:
        return "null";
    case JsonValue::Kind::Boolean:
        return value.boolean ? "true" : "false";
    case JsonValue::Kind::Integer:
        return std::to_string(value.integer);
    case JsonValue::Kind::String:
        return jsonString(value.text);
    case JsonValue::Kind::Array: {
        JsonArray items;
        for (const JsonValue& item : value.items) {
            // The recursive call has already made JSON of the item, so it goes in raw; adding it
            // with text() would quote it and turn [1] into ["1"].
            items.raw(described(item));
        }
        return items.str();
    }
    case JsonValue::Kind::Object: {
        JsonObject fields;
        // Keys and items run in parallel, with the value of keys[i] at items[i]. For {"a":3,"b":2}
        // the keys are a, b and the items 3, 2.
        for (std::size_t i = 0; i < value.keys.size(); ++i) {
            fields.raw(value.keys[i], described(value.items[i]));
        }
        return fields.str();
    }
    }
    // Reached only when kind holds none of the values above. No expected text is a bare question
    // mark, so such a value fails its case.
    return "?";
}

// The innermost array is empty and counts as a level: nested(3) is [[[]]]. The depth must not be
// negative, as the cast would make a huge length of it.
std::string nested(int depth)
{
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

// Each text is read, described and compared with its compact form. The edges accepted here have
// their refused neighbours in the next test: the 64-bit limits against one beyond them, and
// JsonMostDepth levels against one more. Of a repeated key only one entry stays: a=1, b=2, a=3
// leaves a first, with 3.
TEST(JsonReading, ReadsWhatJsonAllows)
{
    const struct {
        const char* what;
        std::string text;
        std::string read;
    } cases[] = {
        {"an object", R"({"name":"A","score":37})", R"({"name":"A","score":37})"},
        {"an array of every kind", R"([null,true,false,0,"",[],{}])",
         R"([null,true,false,0,"",[],{}])"},
        {"whitespace of all four kinds", " \t\r\n{ \"a\" :\n[ 1 ,\t2 ] }\r\n", R"({"a":[1,2]})"},
        {"a byte order mark before it", "\xEF\xBB\xBF{\"a\":1}", R"({"a":1})"},
        {"minus zero is zero", "-0", "0"},
        {"the highest integer", "9223372036854775807", "9223372036854775807"},
        {"the lowest integer", "-9223372036854775808", "-9223372036854775808"},
        {"every short escape", R"("\"\\\/\b\f\n\r\t")", "\"\\\"\\\\/\\b\\f\\n\\r\\t\""},
        {"\\u in both cases of hex", R"("\u00e9\u00C9\u3042")", "\"éÉあ\""},
        {"\\u0000 is a character", R"("a\u0000b")", "\"a\\u0000b\""},
        {"a surrogate pair", R"("\ud83d\ude00")", "\"\U0001F600\""},
        {"the last code point as a pair", R"("\udbff\udfff")", "\"\U0010FFFF\""},
        {"raw UTF-8 of every length", "\"a\u00e9\u3042\U0001F600\U0010FFFF\"",
         "\"a\u00e9\u3042\U0001F600\U0010FFFF\""},
        {"DEL is no control character to JSON", "\"\x7f\"", "\"\x7f\""},
        {"a key given twice keeps its place and its last value", R"({"a":1,"b":2,"a":3})",
         R"({"a":3,"b":2})"},
        {"nesting as deep as allowed", nested(JsonMostDepth), nested(JsonMostDepth)},
    };
    for (const auto& c : cases) {
        const std::optional<JsonValue> read = readJson(c.text);
        // An empty optional must not be dereferenced below, so a refused text ends the whole test
        // here, and the cases after it do not run.
        ASSERT_TRUE(read) << c.what;
        EXPECT_EQ(described(*read), c.read) << c.what;
    }
}

// Some of these are valid JSON that this reader still refuses: numbers with a fraction or an
// exponent, even when whole like 20.0 or 1e2, and integers outside 64 bits, which are neither
// clamped nor rounded. An object counts as a level like an array, so one around
// nested(JsonMostDepth) is one level too deep.
TEST(JsonReading, RefusesWhatIsNotJsonOrNotAnInteger)
{
    const struct {
        const char* what;
        // A std::string and not a char pointer, because some cases hold a NUL. With a pointer, the
        // text would end at that NUL, and "{}" followed by it would look like a valid empty
        // object.
        std::string text;
    } cases[] = {
        {"nothing", ""},
        {"whitespace alone", " \n"},
        {"a byte order mark alone", "\xEF\xBB\xBF"},
        {"a byte order mark inside", "{\xEF\xBB\xBF}"},
        {"text after the value", "{} x"},
        {"a second value", "{}{}"},
        {"a NUL after the value", "{}\0"s},
        {"a NUL and text after the value", "{}\0{\"a\":1}"s},
        {"an object not closed", R"({"a":1)"},
        {"an array not closed", "[1,2"},
        {"a comma after the last field", R"({"a":1,})"},
        {"a comma after the last item", "[1,]"},
        {"a comma alone", "[,]"},
        {"no colon", R"({"a" 1})"},
        {"a key without its value", R"({"a":})"},
        {"a key not quoted", "{a:1}"},
        {"single quotes", "{'a':1}"},
        {"a comment", "[1/**/]"},
        {"a leading zero", "01"},
        {"a leading zero after a minus", "-01"},
        {"a plus", "+1"},
        {"a minus alone", "-"},
        {"a fraction", "20.0"},
        {"a fraction without its integer", ".5"},
        {"an exponent", "1e2"},
        {"a capital exponent", "1E2"},
        {"above 64 bits", "9223372036854775808"},
        {"below 64 bits", "-9223372036854775809"},
        {"far above 64 bits", "184467440737095516160"},
        {"hexadecimal", "0x10"},
        {"infinity", "Infinity"},
        {"NaN", "NaN"},
        {"a word cut short", "tru"},
        {"a word in capitals", "True"},
        {"a word too long", "nulll"},
        {"a string not closed", R"("abc)"},
        {"a raw control character", "\"a\x01\""},
        {"a raw unit separator", "\"a\x1f\""},
        {"a raw line break", "\"a\nb\""},
        {"a raw NUL", "\"a\0b\""s},
        {"an unknown escape", R"("\x")"},
        {"an escaped quote of the other kind", R"("\'")"},
        {"a backslash at the end", "\"\\"},
        {"\\u with three digits", R"("\u123")"},
        {"\\u with a letter not hex", R"("\u12G4")"},
        {"a lead surrogate alone", R"("\ud83d")"},
        {"a lead surrogate before a letter", R"("\ud83da")"},
        {"a lead surrogate before another escape", R"("\ud83d\u0041")"},
        {"a lead surrogate before another lead", R"("\ud83d\ud83d")"},
        {"a trail surrogate alone", R"("\ude00")"},
        {"a byte UTF-8 never has", "\"\xff\""},
        {"a continuation byte alone", "\"\x80\""},
        {"an overlong two-byte form", "\"\xc0\x80\""},
        {"an overlong three-byte form", "\"\xe0\x80\x80\""},
        {"an overlong four-byte form", "\"\xf0\x80\x80\x80\""},
        {"a surrogate in UTF-8", "\"\xed\xa0\x80\""},
        {"above U+10FFFF", "\"\xf4\x90\x80\x80\""},
        {"a lead above F4", "\"\xf5\x80\x80\x80\""},
        {"a sequence cut by the quote", "\"\xe3\x81\""},
        {"a sequence cut by the end", "\"\xe3\x81"},
        {"not UTF-8 in a key", "{\"\xff\":1}"},
        {"nesting deeper than allowed", nested(JsonMostDepth + 1)},
        {"an object too deep", "{\"a\":" + nested(JsonMostDepth) + "}"},
    };
    for (const auto& c : cases) {
        // A refusal yields no value at all, not the part read so far: "{} x" gives nothing
        // although its object is complete.
        EXPECT_EQ(readJson(c.text), std::nullopt) << c.what;
    }
}

// Bytes the reader refuses are written as U+FFFD instead. A sequence that starts well but is cut
// short becomes one replacement, as E3 81 before x does. Where the second byte can't follow the
// first, each byte is replaced by itself: ED A0 80 gives three and C0 80 gives two.
TEST(JsonWriting, EscapesWhatJsonNeedsAndReplacesMalformedUtf8)
{
    const struct {
        const char* what;
        std::string text;
        std::string written;
    } cases[] = {
        {"plain text", "3年2組 A", "\"3年2組 A\""},
        {"quotes and backslashes", R"(a"b\c)", R"("a\"b\\c")"},
        {"the controls with short forms", "\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {"the other controls in lower-case hex", "\x01\x1f\0"s, R"("\u0001\u001f\u0000")"},
        {"what may stand raw", "/\x7f", "\"/\x7f\""},
        {"four-byte UTF-8", "\U0001F600", "\"\U0001F600\""},
        {"a byte UTF-8 never has",
         "a\xff"
         "b",
         "\"a\uFFFDb\""},
        {"a sequence cut short, then a letter", "\xe3\x81x", "\"\uFFFDx\""},
        {"a surrogate in UTF-8: its start is no character's", "\xed\xa0\x80",
         "\"\uFFFD\uFFFD\uFFFD\""},
        {"an overlong form", "\xc0\x80", "\"\uFFFD\uFFFD\""},
        {"a sequence cut by the end", "a\xf0\x9f\x98", "\"a\uFFFD\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(jsonString(c.text), c.written) << c.what;
    }
}

TEST(JsonWriting, ObjectsKeepTheirOrderAndIntegersTheirWholeRange)
{
    JsonArray items;
    // text() quotes and escapes its argument while raw() copies it as it is, so this null is the
    // JSON word and not a string.
    items.text("a").raw("null");
    // Fields appear in the order of the calls. The two extremes would show a detour through
    // double, which can't hold 9223372036854775807 exactly.
    EXPECT_EQ(JsonObject()
                  .text("name", "A")
                  .integer("lowest", std::numeric_limits<std::int64_t>::min())
                  .integer("highest", std::numeric_limits<std::int64_t>::max())
                  .integer("zero", 0)
                  .flag("shown", false)
                  .null("rank")
                  .raw("items", items.str())
                  .str(),
              R"({"name":"A","lowest":-9223372036854775808,"highest":9223372036854775807,)"
              R"("zero":0,"shown":false,"rank":null,"items":["a",null]})");
    EXPECT_EQ(JsonObject().str(), "{}");
    EXPECT_EQ(JsonArray().str(), "[]");
}

// No exponent is ever expected, so 1e15 is written out, and big whole numbers keep all their
// digits even where a rounded form would read back the same. The sum 0.1 + 0.7 falls just below
// the double for 0.8 and needs 16 digits to say so. NaN and infinity have no form in JSON and
// become 0.
TEST(JsonWriting, NumbersInTheFewestDigitsThatReadBack)
{
    const struct {
        double value;
        const char* written;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {1.0, "1"},
        {-37.0, "-37"},
        {0.94, "0.94"},
        {0.005, "0.005"},
        {0.001, "0.001"},
        {-1.25, "-1.25"},
        {1234.5, "1234.5"},
        {0.1 + 0.7, "0.7999999999999999"},
        {1e15, "1000000000000000"},
        {9007199254740992.0, "9007199254740992"},
        {1e18, "1000000000000000000"},
        {-1152921504606846976.0, "-1152921504606846976"},
        {std::nan(""), "0"},
        {std::numeric_limits<double>::infinity(), "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(jsonNumber(c.value), c.written) << c.value;
    }
}

// Every decimal of a few digits, as a table may hold, comes back as the same double and with no
// digit more than its own decimal form.
TEST(JsonWriting, ShortDecimalsReadBackAsTheSameDouble)
{
    for (int decimals = 0; decimals <= 6; ++decimals) {
        // The step of 7 varies the last digit and passes from -4 to 3, so zero is not among the
        // values.
        for (int digits = -3000; digits <= 3000; digits += 7) {
            // Both operands are exact in a double, so the division rounds once and gives the
            // double nearest to the decimal.
            const double value = digits / std::pow(10.0, decimals);
            const std::string written = jsonNumber(value);
            // The comparison is exact on purpose: a neighbouring double would mean a digit too
            // few.
            EXPECT_EQ(std::strtod(written.c_str(), nullptr), value) << written;
            char fixed[64];
            std::snprintf(fixed, sizeof fixed, "%.*f", decimals, value);
            std::string shortest = fixed;
            // Only zeros after a point may go. With -3000 and 4 decimals, "-0.3000" becomes
            // "-0.3"; with 3 decimals, "-3.000" loses its zeros and then its point. With none,
            // "-3000" must stay whole.
            if (shortest.find('.') != std::string::npos) {
                shortest.erase(shortest.find_last_not_of('0') + 1);
                if (shortest.back() == '.') {
                    shortest.pop_back();
                }
            }
            EXPECT_EQ(written, shortest) << value;
        }
    }
}

// What the writer writes, the reader reads back as it was.
TEST(JsonWriting, TheReaderReadsBackWhatItWrites)
{
    // The NUL is added at the end, where a writer or reader that stops at one would lose it. The
    // text serves as key and as value, so both paths must escape it.
    const std::string text = "名前 \"quoted\" \\ \n\t\x01\x7f/\U0001F600"s + '\0';
    const std::string written = JsonObject()
                                    .text(text, text)
                                    .integer("lowest", std::numeric_limits<std::int64_t>::min())
                                    .flag("flag", true)
                                    .null("none")
                                    .str();
    const std::optional<JsonValue> read = readJson(written);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->keys.size(), 4U);
    EXPECT_EQ(read->field(text)->text, text);
    // The lowest integer has no positive counterpart in 64 bits, so a reader that negates only at
    // the end would fail here.
    EXPECT_EQ(read->field("lowest")->integer, std::numeric_limits<std::int64_t>::min());
    EXPECT_TRUE(read->field("flag")->boolean);
    EXPECT_TRUE(read->field("none")->is(JsonValue::Kind::Null));
    // A key that is absent gives a null pointer, unlike "none" above, which is present and holds a
    // Null value.
    EXPECT_EQ(read->field("missing"), nullptr);
}

}  // namespace
}  // namespace qelvo
