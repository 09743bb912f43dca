#include "models/collision/Mask.h"

namespace com::vennic::models::collision {

RT_DEFINE_CLASS(Mask, "com.vennic.models.collision.Mask", rt::Object) {
    c.field("parent", &Mask::parent);
    c.field("solid", &Mask::solid);
    c.field("groupID", &Mask::groupID);
}

}  // namespace com::vennic::models::collision
