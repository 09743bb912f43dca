/*
 * Converts runtime values to and from JSON text through nlohmann's ordered_json, so object keys
 * keep their insertion order. Writing maps null, bool, int, float, text, List and StrMap directly.
 * Non-finite floats become a one-key object tagged $float, and map keys starting with $ get a
 * second $, so the tag cannot clash with stored data. Reading undoes both. Both directions stop at
 * MAX_DEPTH.
 */
#include "kit/store/JsonValue.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace kit {

using Json = nlohmann::ordered_json;

namespace {

const char* kFloatTag = "$float";

Json toJson(const rt::Value& v, int depth) {
    // The top value is depth 0, and each list or map level adds one.
    if (depth > JsonValue::MAX_DEPTH) throw rt::TextError("Value nested too deeply to save");
    if (v.isNull()) return nullptr;
    if (v.isBool()) return v.asBool();
    if (v.isInt()) return v.asInt();
    if (v.isFloat()) {
        double d = v.asFloat();
        if (std::isfinite(d)) return d;
        Json tag = Json::object();
        // Example: positive infinity is written as {"$float":"Infinity"}, since JSON numbers
        // cannot hold it.
        tag[kFloatTag] = std::isnan(d) ? "NaN" : d > 0 ? "Infinity" : "-Infinity";
        return tag;
    }
    if (v.isText()) return v.asText();
    if (auto list = v.as<rt::List>()) {
        Json arr = Json::array();
        for (const auto& item : list->items()) arr.push_back(toJson(item, depth + 1));
        return arr;
    }
    if (auto map = v.as<rt::StrMap>()) {
        Json obj = Json::object();
        for (const auto& [k, item] : map->entries())
            obj[!k.empty() && k[0] == '$' ? "$" + k : k] = toJson(item, depth + 1);
        return obj;
    }
    throw rt::TextError("Cannot save a value of this kind: " + rt::toText(v));
}

rt::Value fromJson(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return {};
        case Json::value_t::boolean:
            return j.get<bool>();
        case Json::value_t::number_integer: {
            int64_t i = j.get<int64_t>();
            // Integers within int32 range come back as ints. Larger ones become doubles, which are
            // exact only up to 2^53.
            if (i >= std::numeric_limits<int32_t>::min() &&
                i <= std::numeric_limits<int32_t>::max())
                return static_cast<int32_t>(i);
            return static_cast<double>(i);
        }
        case Json::value_t::number_unsigned: {
            uint64_t u = j.get<uint64_t>();
            if (u <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
                return static_cast<int32_t>(u);
            return static_cast<double>(u);
        }
        case Json::value_t::number_float:
            return j.get<double>();
        case Json::value_t::string:
            return j.get<std::string>();
        case Json::value_t::array: {
            auto list = rt::List::make();
            for (const auto& item : j) list->push(fromJson(item));
            return list;
        }
        case Json::value_t::object: {
            // Only a single-key object with a string value is read as a tagged float. Any string
            // other than the two infinities yields NaN.
            if (j.size() == 1 && j.begin().key() == kFloatTag && j.begin()->is_string()) {
                const std::string& s = j.begin()->get_ref<const std::string&>();
                if (s == "Infinity") return std::numeric_limits<double>::infinity();
                if (s == "-Infinity") return -std::numeric_limits<double>::infinity();
                return std::numeric_limits<double>::quiet_NaN();
            }
            auto map = rt::StrMap::make();
            for (auto it = j.begin(); it != j.end(); ++it) {
                const std::string& k = it.key();
                // Exactly one leading $ is removed, so "$$float" becomes "$float" again. Any key
                // starting with $ loses that character too.
                map->set(!k.empty() && k[0] == '$' ? k.substr(1) : k, fromJson(it.value()));
            }
            return map;
        }
        // Any other JSON type, such as binary or discarded values, reads as null.
        default:
            return {};
    }
}

}  // namespace

std::string JsonValue::write(const rt::Value& v, int indent) {
    // The replace handler writes invalid UTF-8 in text as U+FFFD instead of throwing.
    return toJson(v, 0).dump(indent, ' ', false, Json::error_handler_t::replace);
}

rt::Value JsonValue::parse(std::string_view text) {
    Json j;
    try {
        // The callback sees each level as the parser enters it, so deep input is refused before
        // anything deep is built (the conversion below recurses).
        j = Json::parse(text.begin(), text.end(), [](int depth, Json::parse_event_t, Json&) {
            if (depth > MAX_DEPTH) throw rt::TextError("JSON nested too deeply");
            return true;
        });
    } catch (const Json::exception& e) {
        // Parse errors from the library are rethrown as TextError with its message appended.
        throw rt::TextError(std::string("Invalid JSON: ") + e.what());
    }
    return fromJson(j);
}

}  // namespace kit
