#pragma once
// One behaviour: a template read from the behaviour definitions file, or a per-owner copy that
// resolves its script class by name.

#include <string>

#include "behavior/Attribute.h"

namespace com::vennic::behavior {

class Behavior : public rt::Object {
    RT_CLASS(Behavior)
public:
    // `attributes` maps attribute keys to Attribute objects. With an engine given, the script
    // class is resolved from `classname`; a template (no engine) resolves nothing. The owner owns
    // the behaviour, so `parent` is kept as a link that does not own it.
    Behavior(rt::Value parent, rt::Ref engine, int32_t ID, std::string name, std::string classname,
             bool enabled, bool drawable, rt::StrMapRef attributes, std::string type, bool isEvent);

    rt::Value parent;  // the owner, not owned
    rt::Ref engine;
    bool enabled;
    bool drawable;
    bool isEvent;
    int32_t ID;
    std::string name;
    std::string type;  // "actor" for an actor behaviour, else a scene behaviour
    std::string classname;
    const rt::ClassInfo* cls = nullptr;
    rt::Ref script;
    rt::StrMapRef attributes;

    ~Behavior() override;

    // Creates the script from the resolved class and gives it the attribute values; runs its
    // `init` unless `skipInit`. The owner's behaviour manager calls it when its scripts start.
    // Without a class the behaviour gets a plain scene script, with no values and no start-up.
    virtual void initScript(bool skipInit);
    // Writes every attribute value that is not hidden into the script's field of that name.
    virtual void initAttributes();

    // The attribute under `key`, or nullptr.
    AttributeRef attribute(const std::string& key) const;
};

using BehaviorRef = std::shared_ptr<Behavior>;

}  // namespace com::vennic::behavior
