/*
 * Registers Wireframe for scripts: the constructor with all six arguments, and the position and
 * extent fields. The edge lists are not exposed by name.
 */
#include "models/scene/Wireframe.h"

#include "physics2d/P2Classes.h"

namespace com::vennic::models::scene {

RT_DEFINE_CLASS(Wireframe, "com.vennic.models.scene.Wireframe", rt::Object) {
    c.ctor<double, double, double, double, Wireframe::EdgeList,
           std::shared_ptr<physics2d::collision::shapes::P2Shape>>();
    c.field("x", &Wireframe::x);
    c.field("y", &Wireframe::y);
    c.field("width", &Wireframe::width);
    c.field("height", &Wireframe::height);
}

}  // namespace com::vennic::models::scene
