#pragma once
// One group of actors of the running scene.

#include <string>

#include "rt/Runtime.h"

namespace com::vennic::models::actor {

class Group : public rt::Object {
    RT_CLASS(Group)
public:
    Group(int32_t ID, std::string name);

    rt::ListRef list;  // the actors added, in order of adding
    std::string name;
    int32_t ID;
    std::string sID;  // "[Group <ID>,<name>]"

    // Appends the actor (no duplicate check).
    virtual void addChild(const rt::Value& actor);
    // Takes the actor out of the list (every occurrence), so that a destroyed actor does not stay
    // behind in its group as a collidable ghost.
    virtual void removeChild(const rt::Value& actor);
    std::string toString() const override { return sID; }
};

using GroupRef = std::shared_ptr<Group>;

}  // namespace com::vennic::models::actor
