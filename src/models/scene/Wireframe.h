/*
 * Holds a terrain outline as a list of edge shapes, an optional second shape, and the outline's
 * position and size, all plain public fields.
 */
#pragma once
// A terrain outline: its edges (physics units), position and extent.

#include "physics2d/collision/shapes/P2EdgeShape.h"
#include "rt/Runtime.h"

namespace com::vennic::models::scene {

class Wireframe : public rt::Object {
    RT_CLASS(Wireframe)
public:
    using EdgeList = std::vector<std::shared_ptr<physics2d::collision::shapes::P2EdgeShape>>;

    // The argument order (x, y, width, height, shapes) differs from the member order. The second
    // shape is optional and defaults to null.
    Wireframe(double x, double y, double width, double height, EdgeList shape,
              std::shared_ptr<physics2d::collision::shapes::P2Shape> shape2 = nullptr)
        : x(x),
          y(y),
          shape(std::move(shape)),
          shape2(std::move(shape2)),
          width(width),
          height(height) {}

    double x;
    double y;
    EdgeList shape;
    std::shared_ptr<physics2d::collision::shapes::P2Shape> shape2;
    double width;
    double height;
};

}  // namespace com::vennic::models::scene
