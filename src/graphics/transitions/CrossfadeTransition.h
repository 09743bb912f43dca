#pragma once
// A transition that fades a picture of the old scene away over the new one: at start it takes
// one picture of a display object (the engine's root) and shows it on the transition layer in a
// screen-sized shape whose alpha goes from 1 to 0.

#include "graphics/transitions/Transition.h"

namespace kit {
class DisplayObject;
}

namespace com::vennic::graphics::transitions {

class CrossfadeTransition : public Transition {
    RT_CLASS(CrossfadeTransition)
public:
    CrossfadeTransition(std::shared_ptr<kit::DisplayObject> oldImg, double duration);

    std::shared_ptr<kit::DisplayObject> oldImg;
    std::shared_ptr<kit::BitmapData> bitmap;  // the picture, from start to cleanup
    std::shared_ptr<kit::Shape> rect;

    void start() override;
    void cleanup() override;
};

}  // namespace com::vennic::graphics::transitions
