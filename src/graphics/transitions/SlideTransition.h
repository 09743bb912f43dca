#pragma once
// A transition that pushes the old scene off the screen while the live scene slides in from the
// opposite side. At start it takes a picture of the scene; every drawn frame it draws the live
// scene again and puts both pictures, each placed by its own matrix, into one screen-sized
// image shown on the transition layer. Two tweens move the matrices.

#include "graphics/transitions/Transition.h"

namespace kit {
class DisplayObject;
class Graphics;
class Matrix;
}  // namespace kit

namespace com::vennic::graphics::transitions {

class SlideTransition : public Transition {
    RT_CLASS(SlideTransition)
public:
    static const std::string SLIDE_UP, SLIDE_DOWN, SLIDE_LEFT, SLIDE_RIGHT;

    // A direction other than the four traces "Invalid slide direction: " and completes at once.
    SlideTransition(std::shared_ptr<kit::DisplayObject> sceneSpr,
                    std::shared_ptr<kit::DisplayObject> sceneCol, double duration,
                    const std::string& direction);

    std::shared_ptr<kit::DisplayObject> sceneSpr;  // the scene (the engine's master layer)
    std::shared_ptr<kit::DisplayObject> sceneCol;  // drawn below it (the colour layer)
    std::shared_ptr<kit::BitmapData> oldBitmap;    // the scene at start
    std::shared_ptr<kit::BitmapData> newBitmap;    // the live scene
    std::shared_ptr<kit::BitmapData> drawBitmap;   // both, composed
    std::shared_ptr<kit::Graphics> graphics;       // of rect
    std::shared_ptr<kit::Matrix> oldSceneMatrix;
    std::shared_ptr<kit::Matrix> newSceneMatrix;
    double tx = 0, ty = 0;  // where the old scene ends up
    std::shared_ptr<kit::Shape> rect;

    void start() override;
    // Clears both working images before drawing into them, so that parts a scene leaves
    // transparent show nothing of earlier frames.
    void draw(const rt::Value& target) override;
    void cleanup() override;
};

}  // namespace com::vennic::graphics::transitions
