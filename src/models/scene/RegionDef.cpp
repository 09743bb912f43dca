/*
 * Registers RegionDef with the runtime: a constructor taking shapes, ID, name, position, shape ID
 * and bounds, and all but the shapes as fields by name.
 */
#include "models/scene/RegionDef.h"

#include "physics2d/P2Classes.h"

namespace com::vennic::models::scene {

RT_DEFINE_CLASS(RegionDef, "com.vennic.models.scene.RegionDef", rt::Object) {
    c.ctor<ShapeList, int32_t, std::string, double, double, int32_t, kit::RectangleRef>();
    c.field("x", &RegionDef::x);
    c.field("y", &RegionDef::y);
    c.field("ID", &RegionDef::ID);
    c.field("name", &RegionDef::name);
    c.field("shapeID", &RegionDef::shapeID);
    c.field("simpleBounds", &RegionDef::simpleBounds);
}

}  // namespace com::vennic::models::scene
