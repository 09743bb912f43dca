/*
 * Holds one child bitmap inside a sprite. The image sits at minus the origin offset and the sprite
 * at the offset plus imgX and imgY. Unturned, this puts the image's top left at (imgX, imgY), with
 * the sprite's pivot on the origin point.
 */
#include "graphics/BitmapWrapper.h"

namespace com::vennic::graphics {

// A null image is kept but never added as a child; the other methods check for it.
BitmapWrapper::BitmapWrapper(kit::BitmapRef image) : img(std::move(image)) {
    if (img) addChild(img);
}

double BitmapWrapper::set_imgX(double v) {
    x = offsetX + v;
    imgX = v;
    return v;
}

double BitmapWrapper::set_imgY(double v) {
    y = offsetY + v;
    imgY = v;
    return v;
}

// Without an image the value is dropped but still returned, and get_smoothing then reads false.
bool BitmapWrapper::set_smoothing(bool b) {
    if (img) img->smoothing = b;
    return b;
}

bool BitmapWrapper::get_smoothing() const {
    return img && img->smoothing;
}

// Moving the origin from 0 to 16 raises x by 16 and sets the image's x to -16, so its top left
// stays put.
void BitmapWrapper::setOrigin(double ox, double oy) {
    x += ox - offsetX;
    y += oy - offsetY;
    offsetX = ox;
    offsetY = oy;
    if (img) {
        img->x = -ox;
        img->y = -oy;
    }
}

RT_DEFINE_CLASS(BitmapWrapper, "com.vennic.graphics.BitmapWrapper", kit::Sprite) {
    c.ctor<kit::BitmapRef>();
    c.field("img", &BitmapWrapper::img);
    c.field("offsetX", &BitmapWrapper::offsetX);
    c.field("offsetY", &BitmapWrapper::offsetY);
    // Writes by name (a tween's among them) place the image through the setters.
    c.property("imgX", &BitmapWrapper::get_imgX, &BitmapWrapper::set_imgX);
    c.property("imgY", &BitmapWrapper::get_imgY, &BitmapWrapper::set_imgY);
    c.property("smoothing", &BitmapWrapper::get_smoothing, &BitmapWrapper::set_smoothing);
    c.method("set_imgX", &BitmapWrapper::set_imgX);
    c.method("get_imgX", &BitmapWrapper::get_imgX);
    c.method("set_imgY", &BitmapWrapper::set_imgY);
    c.method("get_imgY", &BitmapWrapper::get_imgY);
    c.method("set_smoothing", &BitmapWrapper::set_smoothing);
    c.method("get_smoothing", &BitmapWrapper::get_smoothing);
    c.method("setOrigin", &BitmapWrapper::setOrigin);
}

}  // namespace com::vennic::graphics
