#include "models/scene/TerrainDef.h"

namespace com::vennic::models::scene {

RT_DEFINE_CLASS(TerrainDef, "com.vennic.models.scene.TerrainDef", rt::Object) {
    c.field("x", &TerrainDef::x);
    c.field("y", &TerrainDef::y);
    c.field("ID", &TerrainDef::ID);
    c.field("name", &TerrainDef::name);
    c.field("groupID", &TerrainDef::groupID);
    c.field("fillColor", &TerrainDef::fillColor);
}

}  // namespace com::vennic::models::scene
