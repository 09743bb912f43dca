#pragma once
// A container with its own vector drawing, drawn below its children.

#include "kit/display/DisplayObjectContainer.h"
#include "kit/display/Graphics.h"

namespace kit {

class Sprite : public DisplayObjectContainer {
    RT_CLASS(Sprite)
public:
    Sprite() : graphics(std::make_shared<Graphics>()) {}

    const GraphicsRef graphics;
    bool buttonMode = false;
    bool useHandCursor = true;

    void contentBounds(Bounds& out) const override;
};

using SpriteRef = std::shared_ptr<Sprite>;

// The root container of the application (Lib::current); the same as a sprite.
class MovieClip : public Sprite {
    RT_CLASS(MovieClip)
public:
    MovieClip() = default;
    // Information about where the application was loaded from (not used beyond being present).
    rt::Ref loaderInfo;
};

using MovieClipRef = std::shared_ptr<MovieClip>;

}  // namespace kit
