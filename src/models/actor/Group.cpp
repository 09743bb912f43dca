/*
 * Implements a named, numbered group whose list of actors is kept in adding order and can be
 * edited by name.
 */
#include "models/actor/Group.h"

namespace com::vennic::models::actor {

Group::Group(int32_t ID, std::string name) : list(rt::List::make()), name(std::move(name)), ID(ID) {
    // Built once: ID 3 and name "Enemies" give "[Group 3,Enemies]"; a later change to name or ID
    // does not update it.
    sID = "[Group " + std::to_string(ID) + "," + this->name + "]";
}

void Group::addChild(const rt::Value& actor) {
    list->push(actor);
}

void Group::removeChild(const rt::Value& actor) {
    auto& items = list->items();
    // Matches by dynamic equality, removes every match and keeps the order of the rest.
    std::erase_if(items, [&](const rt::Value& v) { return rt::dynEquals(v, actor); });
}

RT_DEFINE_CLASS(Group, "com.vennic.models.actor.Group", rt::Object) {
    c.ctor<int32_t, std::string>();
    c.field("list", &Group::list);
    c.field("name", &Group::name);
    c.field("ID", &Group::ID);
    c.field("sID", &Group::sID);
    c.method("addChild", &Group::addChild);
    c.method("removeChild", &Group::removeChild);
    c.method("toString", &Group::toString);
}

}  // namespace com::vennic::models::actor
