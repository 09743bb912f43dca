#include "io/BehaviorReader.h"

namespace com::vennic::io {

behavior::BehaviorRef BehaviorReader::readBehavior(const XmlElement& element) {
    int32_t id = element.intAtt("id");
    std::string name = element.att("name");
    std::string classname;
    bool isEvent = false;
    try {
        classname = element.att("class");
    } catch (const rt::TextError&) {
    }
    try {
        isEvent = element.att("attachedevent") == "true";
    } catch (const rt::TextError&) {
    }
    auto attributes = rt::StrMap::make();
    std::string type = element.att("type");
    for (const XmlElement& child : element.children()) {
        std::string n = child.name();
        if (n == "snippets" || n == "blocks" || n == "events") continue;
        attributes->set(child.att("id"), readAttribute(child, isEvent));
    }
    return std::make_shared<behavior::Behavior>(rt::Value(), nullptr, id, name, classname, true, true, attributes,
                                                type, isEvent);
}

behavior::AttributeRef BehaviorReader::readAttribute(const XmlElement& element, bool forceHidden) {
    int32_t id = element.intAtt("id");
    std::string fieldName = element.att("name");
    std::string fullName = element.att("fullname");
    bool hidden = forceHidden ? true : element.att("hidden") == "true";
    std::string value;
    try {
        value = element.att("defaultValue");
    } catch (const rt::TextError&) {
    }
    return std::make_shared<behavior::Attribute>(id, fieldName, fullName, value, element.name(), rt::Value(), hidden);
}

}  // namespace com::vennic::io
