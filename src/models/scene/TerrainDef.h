/*
 * Declares the terrain counterpart of RegionDef, with a group and fill colour in place of a shape
 * ID and bounds.
 */
#pragma once
#include "models/scene/RegionDef.h"

namespace com::vennic::models::scene {

// A terrain region: shapes, id, name, position, group and fill colour 0xRRGGBB.
class TerrainDef : public rt::Object {
    RT_CLASS(TerrainDef)
public:
    TerrainDef(ShapeList shapes, int32_t ID, std::string name, double x, double y,
               int32_t groupID = 0, int32_t fillColor = 0)
        : x(x),
          y(y),
          shape(shapes.empty() ? nullptr : shapes[0]),
          shapes(std::move(shapes)),
          ID(ID),
          name(std::move(name)),
          groupID(groupID),
          fillColor(fillColor) {}

    double x;
    double y;
    // The first shape, or null when the list is empty; it is read before the list is moved, which
    // relies on this field being declared above shapes.
    std::shared_ptr<physics2d::collision::shapes::P2Shape> shape;
    ShapeList shapes;
    int32_t ID;
    std::string name;
    int32_t groupID;
    int32_t fillColor;
};

}  // namespace com::vennic::models::scene
