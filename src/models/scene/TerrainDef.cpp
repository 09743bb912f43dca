/*
 * Registers TerrainDef with the runtime: a constructor taking shapes, ID, name, position, group
 * and fill colour, and all but the shapes as fields by name.
 */
#include "models/scene/TerrainDef.h"

#include "physics2d/P2Classes.h"

namespace com::vennic::models::scene {

RT_DEFINE_CLASS(TerrainDef, "com.vennic.models.scene.TerrainDef", rt::Object) {
    c.ctor<ShapeList, int32_t, std::string, double, double, int32_t, int32_t>();
    c.field("x", &TerrainDef::x);
    c.field("y", &TerrainDef::y);
    c.field("ID", &TerrainDef::ID);
    c.field("name", &TerrainDef::name);
    c.field("groupID", &TerrainDef::groupID);
    c.field("fillColor", &TerrainDef::fillColor);
}

}  // namespace com::vennic::models::scene
