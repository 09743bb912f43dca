/*
 * Registers Atlas with the runtime, exposing its four-argument constructor and the ID, name,
 * allScenes and active fields by name.
 */
#include "models/Atlas.h"

#include "rt/List.h"

namespace com::vennic::models {

RT_DEFINE_CLASS(Atlas, "com.vennic.models.Atlas", rt::Object) {
    c.ctor<int32_t, std::string, bool, std::vector<int32_t>>();
    c.field("ID", &Atlas::ID);
    c.field("name", &Atlas::name);
    c.field("allScenes", &Atlas::allScenes);
    c.field("active", &Atlas::active);
}

}  // namespace com::vennic::models
