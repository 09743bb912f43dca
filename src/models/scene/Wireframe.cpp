#include "models/scene/Wireframe.h"

namespace com::vennic::models::scene {

RT_DEFINE_CLASS(Wireframe, "com.vennic.models.scene.Wireframe", rt::Object) {
    c.field("x", &Wireframe::x);
    c.field("y", &Wireframe::y);
    c.field("width", &Wireframe::width);
    c.field("height", &Wireframe::height);
}

}  // namespace com::vennic::models::scene
