/*
 * Registers GroupDef with the runtime: its two-argument constructor and its ID and name fields.
 */
#include "models/GroupDef.h"

namespace com::vennic::models {

RT_DEFINE_CLASS(GroupDef, "com.vennic.models.GroupDef", rt::Object) {
    c.ctor<int32_t, std::string>();
    c.field("ID", &GroupDef::ID);
    c.field("name", &GroupDef::name);
}

}  // namespace com::vennic::models
