/*
 * Formats a piece's four corner points as text and registers Corners with the runtime, with its
 * points as fields and toString as a method.
 */
#include "models/scene/Corners.h"

namespace com::vennic::models::scene {

std::string Corners::toString() const {
    // A missing point prints as null instead of being dereferenced.
    auto p = [](const kit::PointRef& pt) { return pt ? pt->toString() : std::string("null"); };
    return "TL: " + p(tl) + ", TR: " + p(tr) + ", BL: " + p(bl) + ", BR: " + p(br);
}

RT_DEFINE_CLASS(Corners, "com.vennic.models.scene.Corners", rt::Object) {
    c.ctor<kit::PointRef, kit::PointRef, kit::PointRef, kit::PointRef>();
    c.field("tl", &Corners::tl);
    c.field("tr", &Corners::tr);
    c.field("bl", &Corners::bl);
    c.field("br", &Corners::br);
    c.method("toString", &Corners::toString);
}

}  // namespace com::vennic::models::scene
