#pragma once
// Base of the scene transitions. A transition runs over `duration` seconds on the engine's
// transition layer; the base class draws nothing, so a base transition of non-zero duration is
// never active and never complete, and one of duration 0 is complete from its creation.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "rt/Runtime.h"

namespace kit {
class BitmapData;
class Shape;
}  // namespace kit

namespace com::vennic::graphics::transitions {

class Transition : public rt::Object {
    RT_CLASS(Transition)
public:
    static const std::string IN, OUT, THROUGH;

    explicit Transition(double duration);

    double duration = 0;
    bool active = false;
    bool complete = false;
    std::string direction;

    virtual void start() {}
    virtual void update(double elapsed) {}
    virtual void draw(const rt::Value& target) {}
    virtual void cleanup() {}
    void stop() { complete = true; }
    void deactivate() { active = false; }
    void reset() { complete = false; }
    bool isActive() const { return active; }
    bool isComplete() const { return complete; }
    double getDuration() const { return duration; }

protected:
    // The screen in device pixels: the engine's screen size times its asset scale.
    static double screenW();
    static double screenH();
    // A new image of the screen's size (whole pixels), opaque white as the kit makes it.
    static std::shared_ptr<kit::BitmapData> screenImage();
    // Draws the engine's colour layer, then its master layer, into the image (no transform,
    // smoothing on): the live scene.
    static void drawScene(kit::BitmapData& image);
    // Draws `below`, then `above`, into the image (no transform, smoothing on); a missing one is
    // left out.
    static void drawLayers(kit::BitmapData& image, const rt::Ref& below, const rt::Ref& above);
    // A new shape on the engine's transition layer.
    static std::shared_ptr<kit::Shape> addShape();
    // Takes the shape off the transition layer (stopping its tweens) and drops it.
    static void removeShape(std::shared_ptr<kit::Shape>& shape);
    // Fills the screen with the colour's RGB at fill alpha 1 (the colour's own alpha byte does
    // not count).
    static void fillScreen(kit::Shape& shape, int32_t color);
    // Clears the shape, covers the screen with the colour, redraws the live scene into the image
    // and begins a fill with it; the caller draws the opening and ends the fill.
    static void coverAndOpen(kit::Shape& shape, int32_t color, kit::BitmapData& image);
    // Traces "Invalid transition direction: " + direction under the unit and completes at once.
    void rejectDirection(const char* unit);
    // A linear tween of the target's properties over the duration that replaces its running
    // tweens and calls stop when it ends. The tween holds this transition only weakly: one
    // dropped before it ends is not kept alive by the tween kit.
    void tweenThenStop(const rt::Ref& target,
                       std::initializer_list<std::pair<std::string, double>> properties);
};

}  // namespace com::vennic::graphics::transitions
