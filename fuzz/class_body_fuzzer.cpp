// SPDX-FileCopyrightText: 2026 Qelvo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds the class server's body readers any bytes, as the server takes them from any client
// and a client from any server. Besides the sanitizers' checks it traps when a JSON value read
// holds a string that is not UTF-8, when the writer's text of a value read does not read back as
// that value, when a body read is not read back from its own JSON, and when a string written
// does not read back as itself (or, from malformed UTF-8, as well-formed text).

#include "server/api/class_api.h"
#include "shared/json_text.h"
#include "shared/json_value.h"
#include "shared/utf8.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

namespace api = qelvo::class_api;
using qelvo::JsonValue;

void require(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

bool isUtf8(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const qelvo::utf8::Sequence sequence = qelvo::utf8::sequenceAt(text.substr(at));
        if (!sequence.wellFormed) {
            return false;
        }
        at += sequence.length;
    }
    return true;
}

std::string written(const JsonValue& value)
{
    switch (value.kind) {
    case JsonValue::Kind::Null:
        return "null";
    case JsonValue::Kind::Boolean:
        return value.boolean ? "true" : "false";
    case JsonValue::Kind::Integer:
        return qelvo::jsonInteger(value.integer);
    case JsonValue::Kind::String:
        require(isUtf8(value.text));
        return qelvo::jsonString(value.text);
    case JsonValue::Kind::Array: {
        qelvo::JsonArray items;
        for (const JsonValue& item : value.items) {
            items.raw(written(item));
        }
        return items.str();
    }
    case JsonValue::Kind::Object: {
        qelvo::JsonObject fields;
        for (std::size_t i = 0; i < value.keys.size(); ++i) {
            require(isUtf8(value.keys[i]));
            fields.raw(value.keys[i], written(value.items[i]));
        }
        return fields.str();
    }
    }
    __builtin_trap();
}

template <typename Body, typename Reader>
void checkBodyRoundTrip(std::string_view bytes, Reader read)
{
    const std::optional<Body> body = read(bytes);
    if (body) {
        require(read(api::toJson(*body)) == body);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    if (const std::optional<JsonValue> value = qelvo::readJson(bytes)) {
        const std::string text = written(*value);
        require(qelvo::readJson(text) == value);
    }

    checkBodyRoundTrip<api::NewResult>(bytes, api::readNewResult);
    checkBodyRoundTrip<api::ClassState>(bytes, api::readClassState);
    checkBodyRoundTrip<api::CreatedClass>(bytes, api::readCreatedClass);
    checkBodyRoundTrip<api::PlacedResult>(bytes, api::readPlacedResult);
    if (const std::optional<api::NewClass> created = api::readNewClass(bytes)) {
        require(api::readNewClass(api::toJson(*created))->name == created->name);
    }

    const std::optional<JsonValue> string = qelvo::readJson(qelvo::jsonString(bytes));
    require(string && string->is(JsonValue::Kind::String) && isUtf8(string->text));
    require(!isUtf8(bytes) || string->text == bytes);
    return 0;
}
