#pragma once
// A region of a scene: its shapes (physics units), id, name, position and, without physics, its
// pixel bounds.

#include <vector>

#include "kit/geom/Rectangle.h"
#include "physics2d/collision/shapes/P2Shape.h"
#include "rt/Runtime.h"

namespace com::vennic::models::scene {

using ShapeList = std::vector<std::shared_ptr<physics2d::collision::shapes::P2Shape>>;

class RegionDef : public rt::Object {
    RT_CLASS(RegionDef)
public:
    RegionDef(ShapeList shapes, int32_t ID, std::string name, double x, double y,
              int32_t shapeID = 0, kit::RectangleRef simpleBounds = nullptr)
        : x(x),
          y(y),
          shape(shapes.empty() ? nullptr : shapes[0]),
          shapes(std::move(shapes)),
          ID(ID),
          name(std::move(name)),
          shapeID(shapeID),
          simpleBounds(std::move(simpleBounds)) {}

    double x;
    double y;
    std::shared_ptr<physics2d::collision::shapes::P2Shape> shape;
    ShapeList shapes;
    int32_t ID;
    std::string name;
    int32_t shapeID;
    kit::RectangleRef simpleBounds;
};

}  // namespace com::vennic::models::scene
