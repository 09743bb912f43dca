#pragma once
// The drawing object handed to drawing listeners: where shapes go (graphics), the sprite used for
// bitmap drawing (canvas), the origin of the drawing in screen pixels (x, y) and the current
// drawing style. The engine sets the target and origin before each group of listeners and resets
// the style.

#include <cstdint>
#include <memory>

#include "rt/Runtime.h"

namespace kit {
class Graphics;
class Sprite;
}  // namespace kit

namespace com::vennic::graphics {

class G : public rt::Object {
    RT_CLASS(G)
public:
    G() = default;

    std::shared_ptr<kit::Graphics> graphics;
    std::shared_ptr<kit::Sprite> canvas;
    double x = 0, y = 0;
    double scaleX = 1, scaleY = 1;
    double alpha = 1;
    int32_t strokeSize = 0;
    int32_t fillColor = 0;
    int32_t strokeColor = 0;
    rt::Value font;
    rt::Value defaultFont;
    bool drawActor = false;
    rt::Value actor;
};

}  // namespace com::vennic::graphics
