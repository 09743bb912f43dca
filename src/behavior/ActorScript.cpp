/*
 * Implements the actor script base: the actor is held without ownership, and each forwarding
 * method checks that it is set before passing the call on, otherwise doing nothing or answering
 * none. The registration exposes the three-argument constructor, the actor field and the
 * forwarding methods by name.
 */
#include "behavior/ActorScript.h"

#include "behavior/Behavior.h"
#include "models/Actor.h"

namespace com::vennic::behavior {

ActorScript::ActorScript(const std::shared_ptr<models::Actor>& owner)
    : actor(owner ? std::shared_ptr<models::Actor>(std::shared_ptr<models::Actor>(), owner.get())
                  : nullptr) {}

void ActorScript::disableThisBehavior() {
    // wrapper is set by the behaviour that made this script and cleared by Behavior's destructor,
    // so a script that outlives its behaviour skips this.
    if (wrapper && actor) actor->disableBehavior(wrapper->name);
}

rt::Value ActorScript::getValue(const std::string& behaviorName, const std::string& attributeName) {
    return actor ? actor->getValue(behaviorName, attributeName) : rt::Value();
}

void ActorScript::setValue(const std::string& behaviorName, const std::string& attributeName,
                           const rt::Value& value) {
    if (actor) actor->setValue(behaviorName, attributeName, value);
}

rt::Value ActorScript::shout(const std::string& msg, const rt::ListRef& args) {
    return actor ? actor->shout(msg, args) : rt::Value();
}

RT_DEFINE_CLASS(ActorScript, "com.vennic.behavior.ActorScript", Script) {
    c.ctor<int32_t, std::shared_ptr<models::Actor>, rt::Value>();
    c.field("actor", &ActorScript::actor);
    c.method("disableThisBehavior", &ActorScript::disableThisBehavior);
    c.method("getValue", &ActorScript::getValue);
    c.method("setValue", &ActorScript::setValue);
    c.method("shout", &ActorScript::shout);
}

}  // namespace com::vennic::behavior
