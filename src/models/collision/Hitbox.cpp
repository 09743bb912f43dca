#include "models/collision/Hitbox.h"

namespace com::vennic::models::collision {

Hitbox::Hitbox(int32_t width, int32_t height, int32_t x, int32_t y, bool solid, int32_t groupID)
    : _width(width), _height(height), _x(x), _y(y) {
    this->solid = solid;
    this->groupID = groupID;
}

RT_DEFINE_CLASS(Hitbox, "com.vennic.models.collision.Hitbox", Mask) {
    c.ctor<int32_t, int32_t, int32_t, int32_t, bool, int32_t>();
    c.field("width", &Hitbox::_width);
    c.field("height", &Hitbox::_height);
    c.field("x", &Hitbox::_x);
    c.field("y", &Hitbox::_y);
}

}  // namespace com::vennic::models::collision
