#pragma once
// Base of the scripts of actor behaviours. Made by name with (integer placeholder, the actor,
// engine placeholder). Every registration of the script is also recorded with its actor, so that
// the actor takes the script's functions out of every list when it dies or is recycled.

#include "behavior/Script.h"

namespace com::vennic::behavior {

class ActorScript : public Script {
    RT_CLASS(ActorScript)
public:
    // The actor owns the script (through its behaviours), so the script holds it without owning
    // it: the two never keep each other alive.
    explicit ActorScript(const std::shared_ptr<models::Actor>& actor);
    ActorScript(int32_t /*placeholder*/, const std::shared_ptr<models::Actor>& actor,
                const rt::Value& /*engine placeholder*/)
        : ActorScript(actor) {}

    std::shared_ptr<models::Actor> actor;

    // Disables the behaviour that made this script, among the actor's behaviours.
    void disableThisBehavior() override;
    // Through the actor's behaviours: a field of a behaviour's script by (display) name, a field
    // set by its exact name, a message to every enabled behaviour. None once the actor is
    // destroyed.
    virtual rt::Value getValue(const std::string& behaviorName, const std::string& attributeName);
    virtual void setValue(const std::string& behaviorName, const std::string& attributeName,
                          const rt::Value& value);
    virtual rt::Value shout(const std::string& msg, const rt::ListRef& args);

protected:
    models::Actor* ownActor() const override { return actor.get(); }
};

using ActorScriptRef = std::shared_ptr<ActorScript>;

}  // namespace com::vennic::behavior
