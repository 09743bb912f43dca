/*
 * Registers CollisionGroupDef with the runtime, so it can be built from two group ids and both
 * fields can be reached by name.
 */
#include "models/CollisionGroupDef.h"

namespace com::vennic::models {

RT_DEFINE_CLASS(CollisionGroupDef, "com.vennic.models.CollisionGroupDef", rt::Object) {
    c.ctor<int32_t, int32_t>();
    c.field("group1", &CollisionGroupDef::group1);
    c.field("group2", &CollisionGroupDef::group2);
}

}  // namespace com::vennic::models
