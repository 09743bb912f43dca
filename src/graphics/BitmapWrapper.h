#pragma once
// A sprite holding one bitmap, so that an image can be placed, turned and scaled about a chosen
// point of it (its origin) instead of its top left corner. imgX and imgY place that origin point
// in the parent.

#include "kit/display/Bitmap.h"
#include "kit/display/Sprite.h"

namespace com::vennic::graphics {

class BitmapWrapper : public kit::Sprite {
    RT_CLASS(BitmapWrapper)
public:
    explicit BitmapWrapper(kit::BitmapRef img);

    kit::BitmapRef img;
    double offsetX = 0, offsetY = 0;
    // The values last given to set_imgX and set_imgY. Tweens write these fields by name and then
    // call the setters with them to place the image.
    double imgX = 0, imgY = 0;

    virtual double set_imgX(double v);
    virtual double get_imgX() const { return imgX; }
    virtual double set_imgY(double v);
    virtual double get_imgY() const { return imgY; }
    virtual bool set_smoothing(bool b);
    virtual bool get_smoothing() const;
    // Moves the origin point to (x, y) of the image without moving the image on screen.
    virtual void setOrigin(double x, double y);
};

using BitmapWrapperRef = std::shared_ptr<BitmapWrapper>;

}  // namespace com::vennic::graphics
