/*
 * Gives the root class one registered description, built on first use and never freed, and makes
 * an object's default text form its class name.
 */
#include "rt/Object.h"

#include "rt/ClassInfo.h"

namespace rt {

Object::Object() = default;
Object::~Object() = default;

const ClassInfo& Object::staticClass() {
    static const ClassInfo& info = []() -> const ClassInfo& {
        auto* i = new ClassInfo("Object", nullptr);  // lives for the whole process
        registerClass(*i);
        return *i;
    }();
    return info;
}

std::string Object::toString() const {
    const ClassInfo* c = classInfo();
    return c ? c->name() : "Object";
}

}  // namespace rt
