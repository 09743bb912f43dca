#pragma once
// On-screen joysticks for touch screens and the mouse: an outer ring and an inner knob on the
// engine's root sprite, the knob following the finger. A game adds joysticks by number and reads
// each one's push distance (0 to 1), direction (degrees: right 360, down 90, left 180, up 270)
// and pressed state. A fixed joystick has its centre at a given point; a show-where-pressed one
// is centred where a touch begins inside its touch region. The joystick object itself is never
// on the display list: it holds the state and receives the stage's events.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "kit/display/Bitmap.h"
#include "kit/display/Sprite.h"
#include "kit/geom/Point.h"
#include "kit/geom/Rectangle.h"

namespace com::vennic::models {

class Joystick : public kit::Sprite {
    RT_CLASS(Joystick)
public:
    static constexpr int32_t fixedCenter = 0;
    static constexpr int32_t showWherePressed = 1;
    static int32_t viewOffsetX, viewOffsetY;  // the engine's screen offset at the first start
    static bool initialized;
    static std::map<int32_t, std::shared_ptr<Joystick>> joystickMap;

    Joystick() = default;

    kit::Point center;  // root-sprite pixels (game position times SCALE)
    double outerRadius = 0;
    double innerRadius = 0;  // the knob travels outerRadius - innerRadius at most
    kit::Rectangle joystickBounds;
    int32_t joystickTouchID = -1;
    int32_t id = 0;
    double joystickDistance = 0;
    double joystickDirection = 0;
    double joystickDefaultDirection = 0;
    int32_t joystickType = fixedCenter;
    bool hideWhenReleased = false;
    std::shared_ptr<kit::Bitmap> outerImage, innerImage;
    double outerAlphaWhenReleased = 1, outerAlphaWhenPressed = 1;
    double innerAlphaWhenReleased = 1, innerAlphaWhenPressed = 1;
    bool isPressed = false;

    // Adds this joystick's own three stage listeners (touch or mouse); stop removes them.
    virtual void start();
    virtual void stop();
    virtual void onTouchBegin(const rt::Value& event);
    virtual void onTouchMove(const rt::Value& event);
    virtual void onTouchEnd(const rt::Value& event);
    virtual void onMouseDown(const rt::Value& event);
    virtual void onMouseMove(const rt::Value& event);
    virtual void onMouseUp(const rt::Value& event);
    // Stage x, y and the touch id (0 for the mouse).
    virtual void onBegin(double x, double y, int32_t touchID);
    virtual void onMove(double x, double y, int32_t touchID);
    virtual void onEnd(double x, double y, int32_t touchID);

    // ---- by number; a number without a joystick does nothing or answers 0 / false ----
    static void addJoystick(int32_t number, double x, double y, int32_t type = fixedCenter,
                            double regionX = 0, double regionY = 0, double regionWidth = 0,
                            double regionHeight = 0, bool hideWhenReleased = false);
    static void removeJoystick(int32_t number);
    static void setJoystickImage(int32_t number, bool outer, const std::string& imageName);
    static void setJoystickCenter(int32_t number, double x, double y);
    static void setJoystickRadius(int32_t number, bool outer, double radius);
    static void setJoystickAlpha(int32_t number, bool outer, double alpha, bool released);
    static void setTouchRegionForRJ(int32_t number, double x, double y, double width,
                                    double height);
    static void setDefaultDirection(int32_t number, double direction);
    static void alwaysHideRJ(int32_t number);
    static double getJoystickCenter(int32_t number, bool x = true);
    static double getJoystickRadius(int32_t number, bool outer = true);
    static double getJoystickDisDir(int32_t number, bool distance = true);
    static double getTouchRegionPropertyForRJ(int32_t number, int32_t property);
    static bool isJoystickPressed(int32_t number);

    // The image file for a name at the engine's asset scale.
    static std::string imagePath(const std::string& imageName);
    // Back to no joysticks at all (tests).
    static void reset();

private:
    static std::shared_ptr<Joystick> find(int32_t number);
    void push(double fx, double fy);  // knob, distance and direction for a point of the game screen
    void take(int32_t touchID);
    void centreImages();
    void setImageVisible(bool visible);

    bool listening_ = false;
    bool touchListeners_ = false;
    rt::FunctionRef onBeginListener_, onMoveListener_, onEndListener_;
};

}  // namespace com::vennic::models
