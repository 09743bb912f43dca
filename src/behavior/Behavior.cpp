#include "behavior/Behavior.h"

namespace com::vennic::behavior {

Behavior::Behavior(rt::Value parent, rt::Ref engine, int32_t ID, std::string name, std::string classname,
                   bool enabled, bool drawable, rt::StrMapRef attributes, std::string type, bool isEvent)
    : parent(std::move(parent)),
      engine(std::move(engine)),
      enabled(enabled),
      drawable(drawable),
      isEvent(isEvent),
      ID(ID),
      name(std::move(name)),
      type(std::move(type)),
      classname(std::move(classname)),
      attributes(attributes ? std::move(attributes) : rt::StrMap::make()) {
    if (this->engine) {
        try {
            cls = rt::resolveClass(this->classname);  // unknown names and enumerations give none
        } catch (const rt::TextError& e) {
            rt::trace("Behavior", 0, "Could not load: " + this->classname);
            rt::trace("Behavior", 0, e.text());
        }
    }
}

AttributeRef Behavior::attribute(const std::string& key) const {
    return attributes->get(key).as<Attribute>();
}

RT_DEFINE_CLASS(Behavior, "com.vennic.behavior.Behavior", rt::Object) {
    c.field("parent", &Behavior::parent);
    c.field("engine", &Behavior::engine);
    c.field("enabled", &Behavior::enabled);
    c.field("drawable", &Behavior::drawable);
    c.field("isEvent", &Behavior::isEvent);
    c.field("ID", &Behavior::ID);
    c.field("name", &Behavior::name);
    c.field("type", &Behavior::type);
    c.field("classname", &Behavior::classname);
    c.field("script", &Behavior::script);
    c.field("attributes", &Behavior::attributes);
}

}  // namespace com::vennic::behavior
