/*
 * Builds behaviour templates from XML: readBehavior takes the header attributes and turns each
 * remaining child into an attribute through readAttribute, keyed by the child's id text. It passes
 * the event flag along so that an event's attributes all come out hidden.
 */
#include "io/BehaviorReader.h"

namespace com::vennic::io {

behavior::BehaviorRef BehaviorReader::readBehavior(const XmlElement& element) {
    int32_t id = element.intAtt("id");
    std::string name = element.att("name");
    // Optional parts: no class gives the empty name, no "attachedevent" no event.
    std::string classname = element.has("class") ? element.att("class") : std::string();
    // Only the exact text "true" makes the behaviour an event.
    bool isEvent = element.has("attachedevent") && element.att("attachedevent") == "true";
    auto attributes = rt::StrMap::make();
    std::string type = element.att("type");
    for (const XmlElement& child : element.children()) {
        std::string n = child.name();
        // Children with these names are skipped; every other child becomes an attribute.
        if (n == "snippets" || n == "blocks" || n == "events") continue;
        attributes->set(child.att("id"), readAttribute(child, isEvent));
    }
    return std::make_shared<behavior::Behavior>(rt::Value(), nullptr, id, name, classname, true,
                                                true, attributes, type, isEvent);
}

behavior::AttributeRef BehaviorReader::readAttribute(const XmlElement& element, bool forceHidden) {
    int32_t id = element.intAtt("id");
    std::string fieldName = element.att("name");
    std::string fullName = element.att("fullname");
    bool hidden = forceHidden ? true : element.att("hidden") == "true";
    // A missing defaultValue gives the empty text; the child's tag name is passed on alongside it.
    std::string value = element.has("defaultValue") ? element.att("defaultValue") : std::string();
    return std::make_shared<behavior::Attribute>(id, fieldName, fullName, value, element.name(),
                                                 rt::Value(), hidden);
}

}  // namespace com::vennic::io
