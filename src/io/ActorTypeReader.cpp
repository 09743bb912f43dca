/*
 * Builds an actor type from its element. read fills a physics body definition from attributes and
 * collects each enabled child of "snippets" through readBehavior. It then adds an event behaviour
 * from "eventsnippetid". Behaviour values are text, except that children with child elements can
 * become lists or maps, whose entries entryValue turns into numbers, text, booleans, index-placed
 * lists or text maps.
 */
#include "io/ActorTypeReader.h"

#include <algorithm>
#include <cctype>

#include "io/TextParts.h"
#include "models/actor/ActorType.h"
#include "physics2d/dynamics/P2Body.h"

namespace com::vennic::io {

using physics2d::dynamics::P2Body;

namespace {
std::string lower(std::string s) {
    // Casting to unsigned char keeps std::tolower defined for bytes above 127; only single-byte
    // case is folded.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Places each child's "value" text at its "order" index; positions in between stay empty.
rt::ListRef placedList(const XmlElement& element) {
    auto l = rt::List::make();
    for (const XmlElement& item : element.children()) {
        int32_t order = item.intAtt("order");
        // Unlike readList, orders here are absolute and checked: an order outside 0 to
        // MAX_LIST_INDEX is reported through item.fail.
        if (order < 0 || order > MAX_LIST_INDEX)
            item.fail("list index " + std::to_string(order) + " is out of range 0 to " +
                      std::to_string(MAX_LIST_INDEX));
        l->set(order, item.att("value"));
    }
    return l;
}

rt::StrMapRef textMap(const XmlElement& element) {
    auto m = rt::StrMap::make();
    for (const XmlElement& item : element.children()) m->set(item.att("key"), item.att("value"));
    return m;
}

// The entry's value by its element name; false when the name is no known type.
bool entryValue(const XmlElement& entry, rt::Value& out) {
    // Element names match in any case, so "Number" and "NUMBER" both read a float.
    std::string kind = lower(entry.name());
    if (kind == "number") {
        out = entry.floatAtt("value");
    } else if (kind == "text") {
        out = entry.att("value");
    } else if (kind == "bool" || kind == "boolean") {
        out = entry.boolAtt("value");
    } else if (kind == "list") {
        out = placedList(entry);
    } else if (kind == "map") {
        out = textMap(entry);
    } else {
        return false;
    }
    return true;
}

// Adds the empty event behaviour named by "eventsnippetid" text (when it holds an id >= 0).
void addEventBehavior(const rt::StrMapRef& values, const std::string& text) {
    if (text.empty()) return;
    int32_t e = rt::leadingInt(text);
    // The behaviour is keyed by the whole text and numbered by rt::leadingInt of it; a negative
    // number adds nothing.
    if (e >= 0)
        values->set(text, std::make_shared<behavior::BehaviorInstance>(e, rt::StrMap::make()));
}
}  // namespace

models::ResourceRef ActorTypeReader::read(int32_t ID, int32_t atlasID, const std::string& type,
                                          const std::string& name, const XmlElement& xml) {
    auto def = std::make_shared<physics2d::dynamics::P2BodyDef>();
    def->fixedRotation = xml.boolAtt("fixedrot");
    std::string bodyType = xml.att("bodytype");
    // Only "0" and "1" pick static and kinematic bodies; any other text gives a dynamic body.
    def->type = bodyType == "0"   ? P2Body::p2_staticBody
                : bodyType == "1" ? P2Body::p2_kinematicBody
                                  : P2Body::p2_dynamicBody;
    def->linearDamping = xml.floatAtt("ldamp");
    def->angularDamping = xml.floatAtt("adamp");
    def->friction = xml.floatAtt("fric");
    def->bounciness = xml.floatAtt("rest");
    def->mass = xml.floatAtt("mass");
    def->aMass = xml.floatAtt("inertia");
    def->bullet = false;
    def->active = true;
    def->allowSleep = false;
    def->awake = true;
    def->ignoreGravity = xml.boolAtt("ignoreg");
    // This replaces the false set above.
    def->bullet = xml.boolAtt("continuous");
    int32_t sprite = xml.intAtt("sprite");
    int32_t gid = xml.intAtt("gid");
    int32_t physicsMode = xml.intAtt("physicsMode");
    bool autoScale = xml.boolAtt("ascale");
    bool pausable = xml.boolAtt("pausable");
    // The flag passed on is true for static and kinematic bodies whatever "ignoreg" says, while
    // def keeps the attribute's own value.
    bool ignoreGravity = def->ignoreGravity || def->type == P2Body::p2_staticBody ||
                         def->type == P2Body::p2_kinematicBody;
    rt::StrMapRef values = readBehaviors(xml.child("snippets"));
    addEventBehavior(values, xml.att("eventsnippetid"));
    return std::make_shared<models::actor::ActorType>(ID, atlasID, name, gid, sprite, values, def,
                                                      physicsMode, autoScale, pausable,
                                                      ignoreGravity);
}

rt::StrMapRef ActorTypeReader::readBehaviors(const XmlElement& element) {
    auto out = rt::StrMap::make();
    for (const XmlElement& child : element.children()) {
        // Only the exact text "true" enables a snippet; any other text, "True" included, leaves it
        // out.
        if (child.att("enabled") != "true") continue;
        out->set(child.att("id"), readBehavior(child));
    }
    return out;
}

behavior::BehaviorInstanceRef ActorTypeReader::readBehavior(const XmlElement& element) {
    int32_t id = element.intAtt("id");
    auto values = rt::StrMap::make();
    for (const XmlElement& child : element.children()) {
        std::string key = child.att("id");
        // Every child's "val" text is stored first. A child with child elements and a "list" of 1
        // or 2 has that text replaced by a list or a map; any other "list" value keeps the text.
        values->set(key, child.att("val"));
        if (child.hasChildElements()) {
            int32_t kind = child.intAtt("list");
            if (kind == 1)
                values->set(key, readList(child));
            else if (kind == 2)
                values->set(key, readMap(child));
        }
    }
    return std::make_shared<behavior::BehaviorInstance>(id, values);
}

rt::ListRef ActorTypeReader::readList(const XmlElement& element) {
    auto l = rt::List::make();
    for (const XmlElement& entry : element.children()) {
        int32_t p = entry.intAtt("order");
        rt::Value v;
        // Entries of unknown kind are skipped and do not count toward n.
        if (!entryValue(entry, v)) continue;
        int32_t n = l->size();
        // Orders are clamped into 0 to n: a negative one counts from the end (-1 with 3 items
        // gives 2, -5 gives 0), and one past the end appends. Orders 0, 5, 1 for A, B, C give A,
        // C, B, because 5 becomes 1 when there is one item and the later 1 inserts before B.
        if (p < 0) p = std::max(0, p + n);
        if (p > n) p = n;
        l->insert(p, v);
    }
    return l;
}

rt::StrMapRef ActorTypeReader::readMap(const XmlElement& element) {
    auto m = rt::StrMap::make();
    for (const XmlElement& entry : element.children()) {
        std::string key = entry.att("key");
        rt::Value v;
        // Unknown kinds are skipped; the key comes from "key" whatever the kind.
        if (entryValue(entry, v)) m->set(key, v);
    }
    return m;
}

}  // namespace com::vennic::io
