#pragma once
// A leaf display object showing vector drawing.

#include "kit/display/DisplayObject.h"
#include "kit/display/Graphics.h"

namespace kit {

class Shape : public DisplayObject {
    RT_CLASS(Shape)
public:
    Shape() : graphics(std::make_shared<Graphics>()) {}

    const GraphicsRef graphics;

    void contentBounds(Bounds& out) const override;
};

using ShapeRef = std::shared_ptr<Shape>;

}  // namespace kit
