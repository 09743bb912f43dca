#pragma once
// The behaviours of one owner (the engine's scene, or one actor): kept in the order they were
// added, found by name, started, switched on and off, their script fields read and written by
// name, and messages (a method name and an argument list) delivered by name to every enabled
// behaviour or to one named behaviour.
//
// Behaviours and their scripts are reached through their members by name: a behaviour's "name",
// "enabled" and "script" fields and its "initScript" method; a script's fields, its "init",
// "propertyChanged", "forwardMessage" and "toInternalName" members and its "scriptInit" flag.

#include <string>

#include "rt/Runtime.h"

namespace com::vennic::behavior {

class BehaviorManager : public rt::Object {
    RT_CLASS(BehaviorManager)
public:
    BehaviorManager();

    rt::ListRef behaviors;
    rt::StrMapRef cache;

    void destroy();
    void add(const rt::Value& b);
    bool hasBehavior(const std::string& name) const;
    void enableBehavior(const std::string& name);
    void disableBehavior(const std::string& name);
    bool isBehaviorEnabled(const std::string& name) const;
    void initScripts();
    rt::Value getAttribute(const std::string& behaviorName, const std::string& attributeName);
    void setAttribute(const std::string& behaviorName, const std::string& attributeName,
                      const rt::Value& value);
    rt::Value call(const std::string& msg, const rt::ListRef& args);
    rt::Value call2(const std::string& behaviorName, const std::string& msg,
                    const rt::ListRef& args);

private:
    rt::Ref find(const std::string& name) const;
};

}  // namespace com::vennic::behavior
