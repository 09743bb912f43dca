/*
 * Sizes a bitmap mask from its image and places it at an offset from the parent's collision
 * corner. Each test only stores the positions of both sides in the scratch fields _point, _point2
 * and _rect, then answers false. Because it uses fullChecks, Mask::collide reaches it for
 * pixel-mask pairs as well as for boxes and whole masks.
 */
#include "models/collision/Pixelmask.h"

#include "kit/display/BitmapData.h"
#include "models/Actor.h"
#include "rt/MemberAccess.h"

namespace com::vennic::models::collision {

Pixelmask::Pixelmask(const std::shared_ptr<kit::BitmapData>& source, int32_t x, int32_t y)
    : Hitbox() {
    setClass(PIXELMASK, "com.vennic.models.collision.Pixelmask", &fullChecks);
    _data = source;
    // The field is assigned before the check, but the constructor raises when no image is given.
    if (!_data) throw rt::TextError("Invalid Pixelmask source image.");
    // The box takes the image's size, so any width and height passed earlier are replaced.
    _width = _data->width();
    _height = _data->height();
    _x = x;
    _y = y;
}

bool Pixelmask::collidePixelmask(Pixelmask& other) {
    _point.setTo(sceneX(), sceneY());
    _point2.setTo(other.sceneX(), other.sceneY());
    return false;
}

bool Pixelmask::collideMask(Mask& other) {
    _point.setTo(sceneX(), sceneY());
    // Without a parent on the other mask, _rect keeps its previous value.
    if (other.parent)
        _rect.setTo(other.parent->colX, other.parent->colY, other.parent->cacheWidth,
                    other.parent->cacheHeight);
    return false;
}

bool Pixelmask::collideHitbox(Hitbox& other) {
    _point.setTo(sceneX(), sceneY());
    _rect.setTo(other.sceneX(), other.sceneY(), other._width, other._height);
    return false;
}

std::shared_ptr<kit::BitmapData> Pixelmask::set_data(
    const std::shared_ptr<kit::BitmapData>& image) {
    _data = image;
    // A null image keeps the old size, but the list is still updated.
    if (_data) {
        _width = _data->width();
        _height = _data->height();
    }
    update();
    return _data;
}

RT_DEFINE_CLASS(Pixelmask, "com.vennic.models.collision.Pixelmask", Hitbox) {
    c.ctor<std::shared_ptr<kit::BitmapData>, int32_t, int32_t>();
    c.field("threshold", &Pixelmask::threshold);
    c.field("_data", &Pixelmask::_data);
    c.field("_rect", &rt::readCopy<&Pixelmask::_rect>, &rt::writeCopy<&Pixelmask::_rect>);
    c.field("_point", &rt::readCopy<&Pixelmask::_point>, &rt::writeCopy<&Pixelmask::_point>);
    c.field("_point2", &rt::readCopy<&Pixelmask::_point2>, &rt::writeCopy<&Pixelmask::_point2>);
    c.method("collidePixelmask", &testByName<Pixelmask, Pixelmask, &Pixelmask::collidePixelmask>);
    c.method("get_data", &Pixelmask::get_data);
    c.method("set_data", &Pixelmask::set_data);
    c.property("data", &Pixelmask::get_data, &Pixelmask::set_data);
}

}  // namespace com::vennic::models::collision
