/*
 * Implements on-screen virtual joysticks driven by touch or mouse, kept in a static map by number
 * and controlled through static methods. addJoystick creates a joystick, starts its stage
 * listeners and sets its images, which also sets its radii. Stage events go to onBegin, onMove and
 * onEnd in game-screen coordinates. A fixedCenter joystick reacts inside its outer circle, while a
 * showWherePressed joystick moves its centre to the press inside its touch region. push turns the
 * finger position into joystickDistance (0 to 1) and joystickDirection (degrees). The view offset
 * is shared by all joysticks, taken from the engine on the first start and cleared by reset.
 */
#include "models/Joystick.h"

#include <cmath>

#include "engine/Engine.h"
#include "kit/app/Capabilities.h"
#include "kit/assets/Assets.h"
#include "kit/display/Stage.h"
#include "kit/events/MouseEvent.h"
#include "kit/events/TouchEvent.h"
#include "kit/geom/HeldGeometry.h"

namespace com::vennic::models {

int32_t Joystick::viewOffsetX = 0;
int32_t Joystick::viewOffsetY = 0;
bool Joystick::initialized = false;
std::map<int32_t, std::shared_ptr<Joystick>> Joystick::joystickMap;

namespace {

// A stage point on the game screen: divided by the screen scale, the view offset left in.
double screenX(double stageX) {
    return stageX / Engine::screenScaleX;
}
double screenY(double stageY) {
    return stageY / Engine::screenScaleY;
}

kit::DisplayObjectContainer* rootSprite() {
    // Null while there is no engine or root, in which case images are made but not shown.
    return Engine::engine && Engine::engine->root ? Engine::engine->root.get() : nullptr;
}

void dropImage(const std::shared_ptr<kit::Bitmap>& image) {
    // Only an image that is already on a display list is removed.
    if (image && image->parent()) image->parent()->removeChild(image);
}

double imageWidth(const std::shared_ptr<kit::Bitmap>& image) {
    return image && image->bitmapData ? image->bitmapData->width() : 0;
}
double imageHeight(const std::shared_ptr<kit::Bitmap>& image) {
    return image && image->bitmapData ? image->bitmapData->height() : 0;
}

void place(kit::Point& p, double x, double y) {
    p.x = x;
    p.y = y;
}

// Puts the image's middle on c by moving its top-left corner by half its size.
void centreOn(const std::shared_ptr<kit::Bitmap>& image, const kit::Point& c) {
    if (!image) return;
    image->x = c.x - imageWidth(image) / 2;
    image->y = c.y - imageHeight(image) / 2;
}

}  // namespace

std::string Joystick::imagePath(const std::string& imageName) {
    const double s = Engine::SCALE;
    const char* suffix = s == 1 ? ".png" : s == 1.5 ? "@1.5x.png" : s == 2 ? "@2x.png" : "@4x.png";
    return "assets/data/" + imageName + suffix;
}

std::shared_ptr<Joystick> Joystick::find(int32_t number) {
    auto it = joystickMap.find(number);
    return it == joystickMap.end() ? nullptr : it->second;
}

// Stops and removes every joystick. It also clears initialized, so the next start reads the screen
// offset again.
void Joystick::reset() {
    for (auto& [number, joystick] : joystickMap) {
        joystick->stop();
        dropImage(joystick->outerImage);
        dropImage(joystick->innerImage);
    }
    joystickMap.clear();
    viewOffsetX = viewOffsetY = 0;
    initialized = false;
}

// ---- instance ---------------------------------------------------------------------------------

void Joystick::start() {
    // The offset is taken once for all joysticks; later starts keep it until reset.
    if (!initialized) {
        viewOffsetX = Engine::screenOffsetX;
        viewOffsetY = Engine::screenOffsetY;
        initialized = true;
    }
    // Calling start again adds no second set of listeners.
    if (listening_ || !Engine::stage) return;
    // The listeners hold the joystick weakly: a removed joystick is not kept alive by the stage.
    std::weak_ptr<Joystick> self = std::static_pointer_cast<Joystick>(shared_from_this());
    auto forward = [self](void (Joystick::*handler)(const rt::Value&)) {
        return rt::fn([self, handler](rt::Value e) {
            if (auto j = self.lock()) ((*j).*handler)(e);
        });
    };
    // Remembered so that stop removes the same kind of listeners that were added.
    touchListeners_ = kit::Multitouch::supportsTouchEvents();
    if (touchListeners_) {
        kit::Multitouch::inputMode = kit::Multitouch::TOUCH_POINT;
        onBeginListener_ = forward(&Joystick::onTouchBegin);
        onMoveListener_ = forward(&Joystick::onTouchMove);
        onEndListener_ = forward(&Joystick::onTouchEnd);
        Engine::stage->addEventListener(kit::TouchEvent::TOUCH_BEGIN, onBeginListener_);
        Engine::stage->addEventListener(kit::TouchEvent::TOUCH_MOVE, onMoveListener_);
        Engine::stage->addEventListener(kit::TouchEvent::TOUCH_END, onEndListener_);
    } else {
        onBeginListener_ = forward(&Joystick::onMouseDown);
        onMoveListener_ = forward(&Joystick::onMouseMove);
        onEndListener_ = forward(&Joystick::onMouseUp);
        Engine::stage->addEventListener(kit::MouseEvent::MOUSE_DOWN, onBeginListener_);
        Engine::stage->addEventListener(kit::MouseEvent::MOUSE_MOVE, onMoveListener_);
        Engine::stage->addEventListener(kit::MouseEvent::MOUSE_UP, onEndListener_);
    }
    listening_ = true;
}

// The same function objects that were added are used to remove the listeners, so they are kept
// until this point.
void Joystick::stop() {
    // Only this joystick's listeners go; the others and the map stay.
    if (!listening_) return;
    if (Engine::stage) {
        if (touchListeners_) {
            Engine::stage->removeEventListener(kit::TouchEvent::TOUCH_BEGIN, onBeginListener_);
            Engine::stage->removeEventListener(kit::TouchEvent::TOUCH_MOVE, onMoveListener_);
            Engine::stage->removeEventListener(kit::TouchEvent::TOUCH_END, onEndListener_);
        } else {
            Engine::stage->removeEventListener(kit::MouseEvent::MOUSE_DOWN, onBeginListener_);
            Engine::stage->removeEventListener(kit::MouseEvent::MOUSE_MOVE, onMoveListener_);
            Engine::stage->removeEventListener(kit::MouseEvent::MOUSE_UP, onEndListener_);
        }
    }
    onBeginListener_ = onMoveListener_ = onEndListener_ = nullptr;
    listening_ = false;
}

void Joystick::onTouchBegin(const rt::Value& event) {
    if (const auto* e = event.ptr<kit::TouchEvent>())
        onBegin(e->stageX, e->stageY, e->touchPointID);
}
void Joystick::onTouchMove(const rt::Value& event) {
    if (const auto* e = event.ptr<kit::TouchEvent>()) onMove(e->stageX, e->stageY, e->touchPointID);
}
void Joystick::onTouchEnd(const rt::Value& event) {
    if (const auto* e = event.ptr<kit::TouchEvent>()) onEnd(e->stageX, e->stageY, e->touchPointID);
}
void Joystick::onMouseDown(const rt::Value& event) {
    // Mouse input always uses touch id 0, so only one mouse press can hold the joystick.
    if (const auto* e = event.ptr<kit::MouseEvent>()) onBegin(e->stageX, e->stageY, 0);
}
void Joystick::onMouseMove(const rt::Value& event) {
    if (const auto* e = event.ptr<kit::MouseEvent>()) onMove(e->stageX, e->stageY, 0);
}
void Joystick::onMouseUp(const rt::Value& event) {
    if (const auto* e = event.ptr<kit::MouseEvent>()) onEnd(e->stageX, e->stageY, 0);
}

// fx and fy are screen coordinates, and center is relative to the view offset, so the offset is
// added back. range is the knob's travel.
void Joystick::push(double fx, double fy) {
    const double range = outerRadius - innerRadius;
    const double dx = viewOffsetX + center.x - fx;
    const double dy = viewOffsetY + center.y - fy;
    double dist = std::sqrt(dx * dx + dy * dy);
    // Angle from the finger to the centre. Adding 180 degrees below turns it round: a finger right
    // of the centre gives 360, one below gives 90, and one to the left gives 180.
    const double angle = std::atan2(dy, dx);
    if (innerImage) {
        // Past the travel, the knob stops on the circle of radius range in the finger's direction.
        // Inside it, the knob sits under the finger.
        if (dist > range) {
            innerImage->x = center.x - std::cos(angle) * range - imageWidth(innerImage) * 0.5;
            innerImage->y = center.y - std::sin(angle) * range - imageHeight(innerImage) * 0.5;
        } else {
            innerImage->x = fx - viewOffsetX - imageWidth(innerImage) * 0.5;
            innerImage->y = fy - viewOffsetY - imageHeight(innerImage) * 0.5;
        }
    }
    if (dist > range) dist = range;
    // A joystick without travel (no knob yet) reads fully pushed rather than dividing by zero.
    joystickDistance = range > 0 ? dist / range : 1;
    joystickDirection = angle * 180 / 3.1415926535 + 180;
}

// Ties the joystick to one touch until onEnd sees the same id; the pressed alphas apply from now
// on.
void Joystick::take(int32_t touchID) {
    joystickTouchID = touchID;
    isPressed = true;
    if (outerImage) outerImage->alpha = outerAlphaWhenPressed;
    if (innerImage) innerImage->alpha = innerAlphaWhenPressed;
}

void Joystick::onBegin(double x, double y, int32_t touchID) {
    // -1 means free. While a touch holds the joystick, other presses are ignored.
    if (joystickTouchID != -1) return;
    const double fx = screenX(x), fy = screenY(y);
    if (joystickType == fixedCenter) {
        const double dx = viewOffsetX + center.x - fx, dy = viewOffsetY + center.y - fy;
        // Presses outside the outer circle are left for other joysticks and input.
        if (std::sqrt(dx * dx + dy * dy) > outerRadius) return;
        push(fx, fy);
        take(touchID);
    } else {
        // Edges included on every side.
        if (fx < joystickBounds.x || fy < joystickBounds.y || fx > joystickBounds.right() ||
            fy > joystickBounds.bottom())
            return;
        center.x = fx - viewOffsetX;
        center.y = fy - viewOffsetY;
        // The showWherePressed type moves under the press without calling push, so distance and
        // direction stay unchanged until the first move.
        centreImages();
        // It shows where it is pressed; a hidden fixed joystick stays an invisible touch area.
        if (hideWhenReleased) setImageVisible(true);
        take(touchID);
    }
}

void Joystick::onMove(double x, double y, int32_t touchID) {
    // Only the touch that holds the joystick moves it.
    if (joystickTouchID == -1 || touchID != joystickTouchID) return;
    push(screenX(x), screenY(y));
}

void Joystick::onEnd(double, double, int32_t touchID) {
    if (joystickTouchID == -1 || touchID != joystickTouchID) return;
    joystickTouchID = -1;
    isPressed = false;
    if (outerImage) {
        outerImage->alpha = outerAlphaWhenReleased;
        // The centre is read back from the outer image, whose top-left lies one outer radius from
        // its middle. A showWherePressed joystick therefore stays where it was last pressed.
        center.x = outerImage->x + outerRadius;
        center.y = outerImage->y + outerRadius;
    }
    if (innerImage) innerImage->alpha = innerAlphaWhenReleased;
    centreOn(innerImage, center);
    if (hideWhenReleased) setImageVisible(false);
    // A released joystick reads distance 0 and its default direction.
    joystickDistance = 0;
    joystickDirection = joystickDefaultDirection;
}

void Joystick::centreImages() {
    centreOn(outerImage, center);
    centreOn(innerImage, center);
}

void Joystick::setImageVisible(bool visible) {
    if (outerImage) outerImage->visible = visible;
    if (innerImage) innerImage->visible = visible;
}

// ---- by number --------------------------------------------------------------------------------

void Joystick::addJoystick(int32_t number, double x, double y, int32_t type, double regionX,
                           double regionY, double regionWidth, double regionHeight,
                           bool hideWhenReleased) {
    // A number already in use replaces the joystick it names, together with its listeners and
    // images.
    if (find(number)) removeJoystick(number);
    auto j = std::make_shared<Joystick>();
    j->start();
    // Direction and distance start at 0; the touch id -1 marks the joystick free.
    j->joystickDistance = j->joystickDirection = j->joystickDefaultDirection = 0;
    j->joystickType = type;
    j->id = number;
    j->joystickTouchID = -1;
    place(j->center, Engine::SCALE * x, Engine::SCALE * y);
    // Entered in the map before the images are set, because setJoystickImage finds the joystick by
    // number.
    joystickMap[number] = j;
    // The outer image must come first, because the inner radius is computed from the outer one.
    setJoystickImage(number, true, "outer-joystick");
    setJoystickImage(number, false, "inner-joystick");
    // Set after the images; the images' initial alpha is not changed here.
    j->outerAlphaWhenReleased = j->outerAlphaWhenPressed = 1;
    j->innerAlphaWhenReleased = j->innerAlphaWhenPressed = 1;
    if (type == showWherePressed)
        setTouchRegionForRJ(number, regionX, regionY, regionWidth, regionHeight);
    if (hideWhenReleased) {
        j->hideWhenReleased = true;
        j->setImageVisible(false);
    }
}

void Joystick::removeJoystick(int32_t number) {
    auto j = find(number);
    if (!j) return;
    joystickMap.erase(number);
    // Its listeners go with it: nothing else would ever remove them.
    j->stop();
    dropImage(j->outerImage);
    dropImage(j->innerImage);
}

// The outer image sets outerRadius to half its width, and the inner image sets innerRadius to
// outerRadius minus half its own width. For example, images 200 and 80 wide give 100 and 60,
// leaving a travel of 40.
void Joystick::setJoystickImage(int32_t number, bool outer, const std::string& imageName) {
    auto j = find(number);
    if (!j) return;
    auto data = kit::Assets::getBitmapData(imagePath(imageName));
    // A missing image leaves the old image and radii as they were.
    if (!data) return;  // the asset registry has traced the missing image
    auto image = std::make_shared<kit::Bitmap>(data);
    auto& slot = outer ? j->outerImage : j->innerImage;
    dropImage(slot);
    slot = image;
    centreOn(image, j->center);
    // A hidden joystick that is not pressed keeps the new image hidden.
    if (j->hideWhenReleased && !j->isPressed) image->visible = false;
    if (auto* root = rootSprite()) root->addChild(image);
    if (outer)
        j->outerRadius = imageWidth(image) / 2;
    else
        j->innerRadius = j->outerRadius - imageWidth(image) / 2;
}

void Joystick::setJoystickCenter(int32_t number, double x, double y) {
    if (auto j = find(number)) {
        // Positions are given in unscaled game units and stored multiplied by Engine::SCALE; the
        // getters divide by it again.
        place(j->center, Engine::SCALE * x, Engine::SCALE * y);
        j->centreImages();
    }
}

void Joystick::setJoystickRadius(int32_t number, bool outer, double radius) {
    // Changes only the radius; the images and other radius stay as they are.
    if (auto j = find(number)) (outer ? j->outerRadius : j->innerRadius) = Engine::SCALE * radius;
}

void Joystick::setJoystickAlpha(int32_t number, bool outer, double alpha, bool released) {
    auto j = find(number);
    if (!j) return;
    // A released alpha applies at once. A pressed alpha is only stored and is applied by take on
    // the next press.
    if (released) {
        (outer ? j->outerAlphaWhenReleased : j->innerAlphaWhenReleased) = alpha;
        if (auto& image = outer ? j->outerImage : j->innerImage) image->alpha = alpha;
    } else {
        (outer ? j->outerAlphaWhenPressed : j->innerAlphaWhenPressed) = alpha;
    }
}

void Joystick::setTouchRegionForRJ(int32_t number, double x, double y, double width,
                                   double height) {
    auto j = find(number);
    // Only showWherePressed joysticks have a touch region.
    if (!j || j->joystickType != showWherePressed) return;
    kit::Rectangle& b = j->joystickBounds;
    // Stored with the view offset added, because onBegin compares it against screen coordinates.
    b.x = Engine::SCALE * x + viewOffsetX;
    b.y = Engine::SCALE * y + viewOffsetY;
    b.width = Engine::SCALE * width;
    b.height = Engine::SCALE * height;
}

void Joystick::setDefaultDirection(int32_t number, double direction) {
    // Also sets the current direction, so a joystick at rest reads the new default immediately.
    if (auto j = find(number)) j->joystickDirection = j->joystickDefaultDirection = direction;
}

void Joystick::alwaysHideRJ(int32_t number) {
    if (auto j = find(number)) {
        j->hideWhenReleased = true;
        j->setImageVisible(false);
    }
}

double Joystick::getJoystickCenter(int32_t number, bool x) {
    auto j = find(number);
    // 0 when no joystick has this number.
    return j ? (x ? j->center.x : j->center.y) / Engine::SCALE : 0;
}

double Joystick::getJoystickRadius(int32_t number, bool outer) {
    auto j = find(number);
    return j ? (outer ? j->outerRadius : j->innerRadius) / Engine::SCALE : 0;
}

double Joystick::getJoystickDisDir(int32_t number, bool distance) {
    auto j = find(number);
    return j ? (distance ? j->joystickDistance : j->joystickDirection) : 0;
}

double Joystick::getTouchRegionPropertyForRJ(int32_t number, int32_t property) {
    auto j = find(number);
    if (!j || j->joystickType != showWherePressed) return 0;
    const kit::Rectangle& b = j->joystickBounds;
    // Property 1 is x, 2 is y, 3 is width, and any other value is height, all in unscaled units
    // with the view offset removed.
    switch (property) {
        case 1:
            return (b.x - viewOffsetX) / Engine::SCALE;
        case 2:
            return (b.y - viewOffsetY) / Engine::SCALE;
        case 3:
            return b.width / Engine::SCALE;
        default:
            return b.height / Engine::SCALE;
    }
}

bool Joystick::isJoystickPressed(int32_t number) {
    auto j = find(number);
    return j && j->isPressed;
}

// Registers Joystick for scripts as a kit::Sprite, with its fields, handlers and the static
// controls that take a number.
RT_DEFINE_CLASS(Joystick, "com.vennic.models.Joystick", kit::Sprite) {
    c.ctor();
    c.field("outerRadius", &Joystick::outerRadius);
    c.field("innerRadius", &Joystick::innerRadius);
    c.field("joystickTouchID", &Joystick::joystickTouchID);
    c.field("id", &Joystick::id);
    c.field("joystickDistance", &Joystick::joystickDistance);
    c.field("joystickDirection", &Joystick::joystickDirection);
    c.field("joystickDefaultDirection", &Joystick::joystickDefaultDirection);
    c.field("joystickType", &Joystick::joystickType);
    c.field("hideWhenReleased", &Joystick::hideWhenReleased);
    c.field("isPressed", &Joystick::isPressed);
    // The centre and the touch region are held by value.
    c.field("center", &kit::heldGeometry<Joystick, kit::Point, &Joystick::center>,
            &kit::setHeldGeometry<Joystick, kit::Point, &Joystick::center>);
    c.field("joystickBounds",
            &kit::heldGeometry<Joystick, kit::Rectangle, &Joystick::joystickBounds>,
            &kit::setHeldGeometry<Joystick, kit::Rectangle, &Joystick::joystickBounds>);
    c.field("outerImage", &Joystick::outerImage);
    c.field("innerImage", &Joystick::innerImage);
    c.field("outerAlphaWhenReleased", &Joystick::outerAlphaWhenReleased);
    c.field("outerAlphaWhenPressed", &Joystick::outerAlphaWhenPressed);
    c.field("innerAlphaWhenReleased", &Joystick::innerAlphaWhenReleased);
    c.field("innerAlphaWhenPressed", &Joystick::innerAlphaWhenPressed);
    c.method("start", &Joystick::start);
    c.method("stop", &Joystick::stop);
    c.method("onTouchBegin", &Joystick::onTouchBegin);
    c.method("onTouchMove", &Joystick::onTouchMove);
    c.method("onTouchEnd", &Joystick::onTouchEnd);
    c.method("onMouseDown", &Joystick::onMouseDown);
    c.method("onMouseMove", &Joystick::onMouseMove);
    c.method("onMouseUp", &Joystick::onMouseUp);
    c.method("onBegin", &Joystick::onBegin);
    c.method("onMove", &Joystick::onMove);
    c.method("onEnd", &Joystick::onEnd);
    c.staticField("fixedCenter", &Joystick::fixedCenter);
    c.staticField("showWherePressed", &Joystick::showWherePressed);
    c.staticField("viewOffsetX", &Joystick::viewOffsetX);
    c.staticField("viewOffsetY", &Joystick::viewOffsetY);
    c.staticField("initialized", &Joystick::initialized);
    // The joysticks by number reads as a copy and is not written by name: addJoystick and
    // removeJoystick keep it together with each joystick's images on the root sprite.
    c.staticProperty("joystickMap", [] { return Joystick::joystickMap; });
    c.staticMethod("addJoystick", &Joystick::addJoystick);
    c.staticMethod("removeJoystick", &Joystick::removeJoystick);
    c.staticMethod("setJoystickImage", &Joystick::setJoystickImage);
    c.staticMethod("setJoystickCenter", &Joystick::setJoystickCenter);
    c.staticMethod("setJoystickRadius", &Joystick::setJoystickRadius);
    c.staticMethod("setJoystickAlpha", &Joystick::setJoystickAlpha);
    c.staticMethod("setTouchRegionForRJ", &Joystick::setTouchRegionForRJ);
    c.staticMethod("setDefaultDirection", &Joystick::setDefaultDirection);
    c.staticMethod("alwaysHideRJ", &Joystick::alwaysHideRJ);
    c.staticMethod("getJoystickCenter", &Joystick::getJoystickCenter);
    c.staticMethod("getJoystickRadius", &Joystick::getJoystickRadius);
    c.staticMethod("getJoystickDisDir", &Joystick::getJoystickDisDir);
    c.staticMethod("getTouchRegionPropertyForRJ", &Joystick::getTouchRegionPropertyForRJ);
    c.staticMethod("isJoystickPressed", &Joystick::isJoystickPressed);
}

}  // namespace com::vennic::models
