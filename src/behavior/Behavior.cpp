#include "behavior/Behavior.h"

#include "behavior/ActorScript.h"
#include "behavior/SceneScript.h"
#include "engine/Engine.h"
#include "models/Actor.h"
#include "models/Region.h"
#include "models/actor/Group.h"

namespace com::vennic::behavior {

namespace {
constexpr const char* kUnit = "Behavior";

// A reference to the same object that does not keep it alive; other values as they are.
rt::Value unowned(const rt::Value& v) {
    if (!v.isObject()) return v;
    return rt::Value(rt::Ref(rt::Ref(), v.asObject().get()));
}
}  // namespace

Behavior::Behavior(rt::Value parent, rt::Ref engine, int32_t ID, std::string name,
                   std::string classname, bool enabled, bool drawable, rt::StrMapRef attributes,
                   std::string type, bool isEvent)
    : parent(unowned(parent)),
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

Behavior::~Behavior() {
    // The script may be held elsewhere a little longer: it must not point back at a freed
    // behaviour.
    if (auto* s = dynamic_cast<Script*>(script.get()); s && s->wrapper == this)
        s->wrapper = nullptr;
}

void Behavior::initScript(bool skipInit) {
    std::shared_ptr<Script> made;
    if (cls) {
        rt::Ref object = type == "actor"
                             ? rt::createInstance(*cls, {rt::Value(0), parent, rt::Value()})
                             : rt::createInstance(*cls, {rt::Value(0), rt::Value()});
        made = std::dynamic_pointer_cast<Script>(object);
    }
    if (!made) {
        // No class, or one that makes no script: a plain scene script stands in, which answers no
        // message.
        rt::trace(kUnit, 0, "Could not init Behavior: " + name + " with " + classname);
        script = std::make_shared<SceneScript>();
        return;
    }
    script = made;
    made->wrapper = this;
    initAttributes();
    if (skipInit) return;
    try {
        made->init();
        made->scriptInit = true;
    } catch (const rt::TextError& e) {
        rt::trace(kUnit, 0, "Error in when created for behavior: " + name);
        rt::trace(kUnit, 0, e.text());
    }
}

namespace {

// The integer ID that an actor, region or group attribute names; none when its value names none.
std::optional<int32_t> idOf(const rt::Value& real) {
    if (real.isNull()) return std::nullopt;
    return rt::parseInt(rt::toText(real));
}

// The script field value of one attribute; none at all (not even null) for a joint.
std::optional<rt::Value> fieldValue(Attribute& a, const rt::Value& owner) {
    Engine* engine = Script::engine;
    const std::string& t = a.type;
    if (t == "actor") {
        // "thisactor" is the owner; an absent value or one that names no number stays null.
        if (a.value.isText() && a.value.asText() == "thisactor") return unowned(owner);
        rt::Value real = a.getRealValue();
        if (real.as<models::Actor>()) return unowned(real);
        auto id = idOf(real);
        return id && engine ? rt::Value(engine->getActor(*id)) : rt::Value();
    }
    if (t == "region") {
        auto id = idOf(a.getRealValue());
        return id && engine ? rt::Value(engine->regions.get(*id)) : rt::Value();
    }
    if (t == "joint") {
        a.getRealValue();
        return std::nullopt;  // the field keeps what the script's constructor gave it
    }
    if (t == "actorgroup") {
        auto id = idOf(a.getRealValue());
        return id && engine ? rt::Value(engine->getGroup(*id)) : rt::Value();
    }
    if (t == "list") {
        rt::Value v = a.getRealValue();
        if (v.isNull()) return rt::Value(rt::List::make());
        if (auto list = v.as<rt::List>()) return rt::Value(list->copy());
        rt::FunctionRef copy = v.isObject()
                                   ? rt::getMember(v.asObject(), "copy", rt::OnThrow::PassTextError)
                                   : nullptr;
        if (!copy) throw rt::TextError("a list value has no copy: " + rt::toText(v));
        return copy->call({});
    }
    if (t == "map") {
        rt::Value v = a.getRealValue();
        auto map = rt::StrMap::make();
        if (v.isNull()) return rt::Value(map);
        auto given = v.as<rt::StrMap>();
        if (!given) throw rt::TextError("a map value is no map: " + rt::toText(v));
        for (const auto& [key, value] : given->entries()) map->set(key, value);
        return rt::Value(map);
    }
    return a.getRealValue();
}

}  // namespace

void Behavior::initAttributes() {
    auto* s = dynamic_cast<Script*>(script.get());
    if (!s || !attributes) return;
    const bool actorScript = dynamic_cast<ActorScript*>(s) != nullptr;
    for (const auto& [key, entry] : attributes->entries()) {
        AttributeRef a = entry.as<Attribute>();
        if (!a) continue;
        try {
            if (a->hidden) continue;
            // An actor script's own actor is never replaced by an attribute.
            if (a->type == "actor" && a->fieldName == "actor" && actorScript) continue;
            std::string field = s->toInternalName(a->fieldName);
            std::optional<rt::Value> value = fieldValue(*a, parent);
            if (value) rt::setField(*s, field, *value, rt::OnThrow::PassTextError);
        } catch (const rt::TextError& e) {
            rt::trace(kUnit, 0, "Could not init attribute: " + a->fieldName + " - " + e.text());
        }
    }
}

AttributeRef Behavior::attribute(const std::string& key) const {
    return attributes->get(key).as<Attribute>();
}

namespace {
// The script class reads as its dotted name (null when none). A write takes a dotted name that
// resolves, or null for none; any other value is traced and leaves the class as it is.
rt::Value clsOf(Behavior& b) {
    return b.cls ? rt::Value(b.cls->name()) : rt::Value();
}
void setClsOf(Behavior& b, const rt::Value& v) {
    const rt::ClassInfo* cls = v.isText() ? rt::resolveClass(v.asText()) : nullptr;
    if (cls || v.isNull())
        b.cls = cls;
    else
        rt::trace(kUnit, 0, "No script class " + rt::toText(v) + ": the class stays as it was");
}
}  // namespace

RT_DEFINE_CLASS(Behavior, "com.vennic.behavior.Behavior", rt::Object) {
    c.ctor<rt::Value, rt::Ref, int32_t, std::string, std::string, bool, bool, rt::StrMapRef,
           std::string, bool>();
    c.field("parent", &Behavior::parent);
    c.field("engine", &Behavior::engine);
    c.field("enabled", &Behavior::enabled);
    c.field("drawable", &Behavior::drawable);
    c.field("isEvent", &Behavior::isEvent);
    c.field("ID", &Behavior::ID);
    c.field("name", &Behavior::name);
    c.field("type", &Behavior::type);
    c.field("classname", &Behavior::classname);
    c.field("cls", &clsOf, &setClsOf);
    c.field("script", &Behavior::script);
    c.field("attributes", &Behavior::attributes);
    c.method("initScript", &Behavior::initScript);
    c.method("initAttributes", &Behavior::initAttributes);
}

}  // namespace com::vennic::behavior
