#pragma once
// The behaviours of one owner (the engine's scene, or one actor): kept in the order they were
// added, found by name, started, switched on and off, their script fields read and written by
// name, and messages (a method name and an argument list) delivered by name to every enabled
// behaviour or to one named behaviour.
//
// The manager holds its behaviours typed and reads their name, enabled flag and script directly.
// Scripts are the game's own classes, made by name from data, and are reached by name: their
// attribute fields, their "init", "propertyChanged", "forwardMessage" and "toInternalName" members,
// their "scriptInit" flag and the methods that messages name.

#include <memory>
#include <string>
#include <vector>

#include "behavior/Behavior.h"
#include "rt/OrderedTable.h"
#include "rt/Runtime.h"

namespace com::vennic::behavior {

class BehaviorManager : public rt::Object {
    RT_CLASS(BehaviorManager)
public:
    using BehaviorList = std::vector<BehaviorRef>;
    using BehaviorCache = rt::OrderedTable<std::string, BehaviorRef>;

    BehaviorManager();

    // Every behaviour in the order added, and each name's last behaviour; both null once
    // destroyed.
    std::shared_ptr<BehaviorList> behaviors;
    std::shared_ptr<BehaviorCache> cache;

    void destroy();
    void add(const BehaviorRef& b);
    bool hasBehavior(const std::string& name) const;
    void enableBehavior(const std::string& name);
    void disableBehavior(const std::string& name);
    bool isBehaviorEnabled(const std::string& name) const;
    void initScripts();
    // Makes the behaviours of `behaviorValues` (enabled ones with a known definition) for the
    // owner `parent`, and starts their scripts when `initialize`.
    void initBehaviors(const rt::StrMapRef& behaviorValues, const rt::Value& parent,
                       const rt::Ref& game, bool initialize);
    rt::Value getAttribute(const std::string& behaviorName, const std::string& attributeName);
    void setAttribute(const std::string& behaviorName, const std::string& attributeName,
                      const rt::Value& value);
    rt::Value call(const std::string& msg, const rt::ListRef& args);
    rt::Value call2(const std::string& behaviorName, const std::string& msg,
                    const rt::ListRef& args);

private:
    BehaviorRef find(const std::string& name) const;
};

}  // namespace com::vennic::behavior
