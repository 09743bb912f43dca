#pragma once
#include "rt/Runtime.h"

namespace com::vennic::models {

// A pair of groups that collide (both directions).
class CollisionGroupDef : public rt::Object {
    RT_CLASS(CollisionGroupDef)
public:
    CollisionGroupDef(int32_t group1, int32_t group2) : group1(group1), group2(group2) {}
    int32_t group1;
    int32_t group2;
};

}  // namespace com::vennic::models
