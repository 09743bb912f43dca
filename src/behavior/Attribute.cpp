/*
 * Converts a behaviour attribute's stored value into what its script receives, choosing the
 * conversion by the type name. getRealValue caches the result but calls convert again while the
 * cache is null, so a value that converts to none is looked up anew on every call. unresolved
 * repeats the resource and scene checks only to report why one fails.
 */
#include "behavior/Attribute.h"

#include "engine/Data.h"
#include "models/Font.h"
#include "models/GameModel.h"
#include "models/Scene.h"
#include "models/Sound.h"
#include "models/actor/ActorType.h"

namespace com::vennic::behavior {

Attribute::Attribute(int32_t ID, std::string fieldName, std::string fullName, rt::Value value,
                     std::string type, rt::Value /*parent*/, bool hidden)
    : ID(ID),
      fieldName(std::move(fieldName)),
      fullName(std::move(fullName)),
      type(std::move(type)),
      value(std::move(value)),
      hidden(hidden) {}

std::shared_ptr<Attribute> Attribute::copy() const {
    // The copy gets the same parent but not the cached realValue, so it converts again on its
    // first getRealValue call.
    auto a = std::make_shared<Attribute>(ID, fieldName, fullName, value, type, rt::Value(), hidden);
    a->parent = parent;
    return a;
}

rt::Value Attribute::getRealValue() {
    if (!realValue.isNull()) return realValue;
    realValue = convert();
    return realValue;
}

namespace {
// Integer parse of the value's text form: none when the text does not start with a number.
rt::Value integerParse(const rt::Value& v) {
    auto i = rt::parseInt(rt::toText(v));
    return i ? rt::Value(*i) : rt::Value();
}

bool isEmptyText(const rt::Value& v) {
    return v.isText() && v.asText().empty();
}

// The resource of kind T under the value's leading integer; none for a value that is none on
// purpose (absent, "" or "null"), and then `problem` stays empty.
template <class T>
rt::Value resourceOfKind(const rt::Value& v, std::string* problem = nullptr) {
    if (v.isNull()) return {};
    // The text "null" counts as none without a lookup, so no problem text is written for it.
    if (v.isText() && (v.asText().empty() || v.asText() == "null")) return {};
    auto typed = Data::get()->resourceOfKind<T>(rt::leadingInt(rt::toText(v)), problem);
    return typed ? rt::Value(typed) : rt::Value();
}

int32_t colorOf(const rt::Value& v) {
    if (v.isNull() || isEmptyText(v)) return -16777216;  // opaque black
    std::string text = rt::toText(v);
    int32_t parts[4] = {0, 0, 0, 0};
    size_t start = 0;
    // Only the first four comma-separated pieces are read, as red, green, blue and alpha; any
    // further piece is ignored.
    for (int i = 0; i < 4 && start <= text.size(); ++i) {
        size_t comma = text.find(',', start);
        std::string piece =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // A piece that does not parse counts as 0, and missing pieces stay 0, so "255,0,0" gives
        // alpha 0.
        parts[i] = rt::parseInt(piece).value_or(0);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    uint32_t r = static_cast<uint32_t>(parts[0]), g = static_cast<uint32_t>(parts[1]);
    uint32_t b = static_cast<uint32_t>(parts[2]), a = static_cast<uint32_t>(parts[3]);
    // Packs alpha, red, green, blue from the high byte down: "10,20,30,255" gives 0xFF0A141E.
    // Parts are not clamped to 0..255 before shifting.
    return static_cast<int32_t>((a << 24) | (r << 16) | (g << 8) | b);
}
}  // namespace

rt::Value Attribute::convert() const {
    const std::string& t = type;
    if (t == "int") return integerParse(value);
    if (t == "float" || t == "number") return rt::parseFloat(rt::toText(value));
    // Only the exact text "true" gives true; "True", "1" or a non-text value give false.
    if (t == "bool" || t == "boolean") return value.isText() && value.asText() == "true";
    if (t == "color") return colorOf(value);
    if (t == "sound") return resourceOfKind<models::Sound>(value);
    if (t == "actortype") return resourceOfKind<models::actor::ActorType>(value);
    if (t == "font") return resourceOfKind<models::Font>(value);
    if (t == "actorgroup") return value.isNull() ? rt::Value() : integerParse(value);
    if (t == "control" || t == "effect" || t == "animation" || t == "game-attribute" || t == "text")
        return value;
    if (t == "scene") {
        auto& scenes = models::GameModel::get()->scenes;
        // An id with no scene gives none, which getRealValue does not cache, so the lookup runs
        // again on each call.
        auto it = scenes.find(rt::leadingInt(rt::toText(value)));
        return it == scenes.end() ? rt::Value() : rt::Value(it->second);
    }
    if (t == "list")
        return value.isNull() || isEmptyText(value) ? rt::Value(rt::List::make()) : value;
    if (t == "map")
        return value.isNull() || isEmptyText(value) ? rt::Value(rt::StrMap::make()) : value;
    if (t == "actor") {
        if (value.isNull()) return {};
        // parent is null unless set after construction, since the constructor drops its parent
        // argument; a null parent is not cached.
        if (value.isText() && value.asText() == "thisactor") return parent;
        return integerParse(value);
    }
    if (t == "joint" || t == "region") return value.isNull() ? rt::Value() : integerParse(value);
    return {};
}

std::string Attribute::unresolved(const std::string& type, const rt::Value& value) {
    std::string problem;
    // Runs the same lookup convert uses only for its problem text; the found resource is dropped.
    if (type == "sound") resourceOfKind<models::Sound>(value, &problem);
    if (type == "actortype") resourceOfKind<models::actor::ActorType>(value, &problem);
    if (type == "font") resourceOfKind<models::Font>(value, &problem);
    if (type == "scene") {
        // Checked against Data's scene list, whereas convert searches the game model's scene map.
        int32_t id = rt::leadingInt(rt::toText(value));
        if (!Data::get()->sceneListed(id))
            problem = "scene " + std::to_string(id) + " names no scene";
    }
    return problem;
}

RT_DEFINE_CLASS(Attribute, "com.vennic.behavior.Attribute", rt::Object) {
    c.ctor<int32_t, std::string, std::string, rt::Value, std::string, rt::Value, bool>();
    c.field("ID", &Attribute::ID);
    c.field("fieldName", &Attribute::fieldName);
    c.field("fullName", &Attribute::fullName);
    c.field("type", &Attribute::type);
    c.field("defaultValue", &Attribute::defaultValue);
    c.field("value", &Attribute::value);
    c.field("realValue", &Attribute::realValue);
    c.field("parent", &Attribute::parent);
    c.field("hidden", &Attribute::hidden);
    c.method("getRealValue", &Attribute::getRealValue);
}

}  // namespace com::vennic::behavior
