/*
 * Gives each hitbox an integer rectangle offset from its parent's collision corner and tests it
 * against other shapes in scene pixels. A change made through a setter is passed on to the holding
 * list so that the list's covering box is recomputed. The class is also registered with the
 * runtime, so scripts can reach the fields, the properties and the tests by name.
 */
#include "models/collision/Hitbox.h"

#include "models/Actor.h"
#include "models/collision/Masklist.h"

namespace com::vennic::models::collision {

Hitbox::Hitbox(int32_t width, int32_t height, int32_t x, int32_t y, bool solid, int32_t groupID)
    : _width(width), _height(height), _x(x), _y(y) {
    // hitboxChecks has no Pixelmask or Grid slot, so Mask::collide runs those pairs through the
    // other mask's own table.
    setClass(HITBOX, "com.vennic.models.collision.Hitbox", &hitboxChecks);
    // Setting the size here lets lastBounds carry the box's size before any test has filled it in.
    lastBounds.width = width;
    lastBounds.height = height;
    this->solid = solid;
    this->groupID = groupID;
}

std::shared_ptr<Hitbox> Hitbox::clone() const {
    return std::make_shared<Hitbox>(_width, _height, _x, _y, solid, groupID);
}

double Hitbox::sceneX() const {
    // With _x = 4 and a parent whose colX is 100, the box starts at 104. Without a parent, the
    // offset alone is used.
    return _x + (parent ? parent->colX : 0);
}
double Hitbox::sceneY() const {
    return _y + (parent ? parent->colY : 0);
}

bool Hitbox::collideHitbox(Hitbox& other) {
    double x = sceneX(), y = sceneY();
    if (!overlaps(x, y, _width, _height, other.sceneX(), other.sceneY(), other._width,
                  other._height))
        return false;
    // lastBounds records this box's own scene rectangle, not the other's.
    lastBounds.setTo(x, y, _width, _height);
    lastCheckedMask = this;
    return true;
}

bool Hitbox::collideMask(Mask& other) {
    const Actor* b = other.parent;
    if (!b || !parent) return false;
    // The other side is its parent's whole collision box, not the other mask's own shape. A hit
    // stores that parent's whole box in lastBounds, unlike collideHitbox.
    if (!overlaps(sceneX(), sceneY(), _width, _height, b->colX, b->colY, b->cacheWidth,
                  b->cacheHeight))
        return false;
    lastBounds.setTo(parent->colX, parent->colY, parent->cacheWidth, parent->cacheHeight);
    lastCheckedMask = this;
    return true;
}

void Hitbox::update() {
    // A box with no parent reports nothing, even when it sits in a list.
    if (parent && list) list->update();
}

int32_t Hitbox::assignAndUpdate(int32_t& field, int32_t v) {
    // Writing the value a field already holds changes nothing and sends no update.
    if (field == v) return v;
    field = v;
    // In a Masklist, update is the list's own recompute, which sets _x, _y, _width and _height
    // again from its hitboxes.
    if (list)
        list->update();
    else if (parent)
        update();
    return v;
}

int32_t Hitbox::set_x(int32_t v) {
    return assignAndUpdate(_x, v);
}
int32_t Hitbox::set_y(int32_t v) {
    return assignAndUpdate(_y, v);
}
int32_t Hitbox::set_width(int32_t v) {
    return assignAndUpdate(_width, v);
}
int32_t Hitbox::set_height(int32_t v) {
    return assignAndUpdate(_height, v);
}

RT_DEFINE_CLASS(Hitbox, "com.vennic.models.collision.Hitbox", Mask) {
    c.ctor<int32_t, int32_t, int32_t, int32_t, bool, int32_t>();
    c.field("_width", &Hitbox::_width);
    c.field("_height", &Hitbox::_height);
    c.field("_x", &Hitbox::_x);
    c.field("_y", &Hitbox::_y);
    // The box by its properties: a write goes through the setter, which updates the holding list.
    c.property("width", &Hitbox::get_width, &Hitbox::set_width);
    c.property("height", &Hitbox::get_height, &Hitbox::set_height);
    c.property("x", &Hitbox::get_x, &Hitbox::set_x);
    c.property("y", &Hitbox::get_y, &Hitbox::set_y);
    c.method("clone", &Hitbox::clone);
    // The test is wrapped so that a script passes the other box as a shared reference.
    c.method("collideHitbox", &testByName<Hitbox, Hitbox, &Hitbox::collideHitbox>);
    c.method("get_x", &Hitbox::get_x);
    c.method("set_x", &Hitbox::set_x);
    c.method("get_y", &Hitbox::get_y);
    c.method("set_y", &Hitbox::set_y);
    c.method("get_width", &Hitbox::get_width);
    c.method("set_width", &Hitbox::set_width);
    c.method("get_height", &Hitbox::get_height);
    c.method("set_height", &Hitbox::set_height);
}

}  // namespace com::vennic::models::collision
