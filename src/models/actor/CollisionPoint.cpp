/*
 * Registers the contact point class so its four values can be made and read by name.
 */
#include "models/actor/CollisionPoint.h"

namespace com::vennic::models::actor {

RT_DEFINE_CLASS(CollisionPoint, "com.vennic.models.actor.CollisionPoint", rt::Object) {
    // Arguments in order x, y, normalX, normalY.
    c.ctor<double, double, double, double>();
    c.field("x", &CollisionPoint::x);
    c.field("y", &CollisionPoint::y);
    c.field("normalX", &CollisionPoint::normalX);
    c.field("normalY", &CollisionPoint::normalY);
}

}  // namespace com::vennic::models::actor
