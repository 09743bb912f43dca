/*
 * Implements the game's shared static helpers: list and map queries, numeric interpolation and
 * clamping, packed-colour channels, geometry on objects reached through their dynamic x and y
 * fields, display-tree cleanup, sound volume and pan, and saving maps through local shared
 * objects. Much of the state is static and shared. The movement helpers use the static point as
 * scratch, the sound setters keep _soundTransform in step with _volume and _pan, and timeFlag
 * keeps its reference time in _time. The registration block at the end publishes all of this to
 * scripts and wraps map and object arguments, so values of the wrong kind are ignored.
 */
#include "utils/Utils.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>

#include "kit/display/DisplayObjectContainer.h"
#include "kit/display/Sprite.h"
#include "kit/display/Stage.h"
#include "kit/geom/Matrix.h"
#include "kit/geom/Point.h"
#include "kit/geom/Rectangle.h"
#include "kit/sound/SoundTransform.h"
#include "kit/store/SharedObject.h"

namespace com::vennic::utils {

double Utils::width = 0, Utils::height = 0, Utils::elapsed = 0, Utils::time = 0;
double Utils::_updateTime = 0, Utils::_renderTime = 0, Utils::_gameTime = 0, Utils::_flashTime = 0,
       Utils::_getSeed = 0;
std::shared_ptr<kit::Rectangle> Utils::bounds;
std::shared_ptr<kit::Stage> Utils::stage;
rt::StrMapRef Utils::_bitmap = rt::StrMap::make();
std::shared_ptr<kit::Matrix> Utils::matrix = std::make_shared<kit::Matrix>();
std::shared_ptr<kit::Sprite> Utils::sprite = std::make_shared<kit::Sprite>();
double Utils::_time = 0;
double Utils::_volume = 1;
double Utils::_pan = 0;
// Starts at the same volume 1 and pan 0 as _volume and _pan, because the setters push a value into
// the transform only when it differs from the stored one.
std::shared_ptr<kit::SoundTransform> Utils::_soundTransform =
    std::make_shared<kit::SoundTransform>(1.0, 0.0);
// stepTowards and anchorTo use this point as scratch, so after either call it holds the last
// offset they computed.
std::shared_ptr<kit::Point> Utils::point = std::make_shared<kit::Point>();
std::shared_ptr<kit::Point> Utils::point2 = std::make_shared<kit::Point>();
std::shared_ptr<kit::Rectangle> Utils::rect = std::make_shared<kit::Rectangle>();
std::shared_ptr<kit::Point> Utils::zero = std::make_shared<kit::Point>();
std::shared_ptr<kit::Point> Utils::camera = std::make_shared<kit::Point>();

namespace {
// Fields are read and written by name through the runtime, so the movement helpers work on any
// object that exposes x and y.
double getX(rt::Object& o) {
    return rt::Conv<double>::from(rt::getField(o, "x"));
}
double getY(rt::Object& o) {
    return rt::Conv<double>::from(rt::getField(o, "y"));
}
void setXY(rt::Object& o, double x, double y) {
    rt::setField(o, "x", rt::Value(x));
    rt::setField(o, "y", rt::Value(y));
}
}  // namespace

// Exact, case-sensitive match: "True" and " true" both give false.
bool Utils::toBoolean(std::string_view text) {
    return text == "true";
}

void Utils::clear(const rt::ListRef& array) {
    if (array) array->clear();
}

// Walks backwards so that a removal does not shift the indices still to be visited; every equal
// element is removed, not just the first.
void Utils::removeValueFromArray(const rt::ListRef& array, const rt::Value& value) {
    if (!array) return;
    for (int i = array->size() - 1; i >= 0; --i)
        if (rt::dynEquals(array->at(i), value)) array->removeAt(i);
}

bool Utils::contains(const rt::ListRef& array, const rt::Value& value) {
    if (!array) return false;
    for (int i = array->size() - 1; i >= 0; --i)
        if (rt::dynEquals(array->at(i), value)) return true;
    return false;
}

int32_t Utils::indexOf(const rt::ListRef& array, const rt::Value& value) {
    return array ? array->indexOf(value) : -1;
}

// NaN fails both comparisons and gives 0.
int32_t Utils::sign(double value) {
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

// Never overshoots: approach(8, 10, 5) gives 10 and approach(10, 4, 3) gives 7. A negative amount
// moves away from target.
double Utils::approach(double value, double target, double amount) {
    return value < target ? std::min(value + amount, target) : std::max(value - amount, target);
}

double Utils::lerp(double a, double b, double t) {
    return a + t * (b - a);
}

// Blends each of the four bytes, the top one included, separately; t outside 0..1 returns an end
// colour unchanged. Each byte's step is cut toward zero: from 0x00 to 0xFF at t = 0.5 gives 127,
// and from 0xFF to 0x00 gives 255 - 127 = 128.
int32_t Utils::colorLerp(int32_t from, int32_t to, double t) {
    if (t <= 0) return from;
    if (t >= 1) return to;
    auto f = static_cast<uint32_t>(from);
    auto g = static_cast<uint32_t>(to);
    uint32_t out = 0;
    for (int shift = 0; shift <= 24; shift += 8) {
        int a = static_cast<int>((f >> shift) & 255);
        int b = static_cast<int>((g >> shift) & 255);
        int c = a + rt::truncToInt(t * (b - a));
        out |= static_cast<uint32_t>(c & 255) << shift;
    }
    return static_cast<int32_t>(out);
}

// Negative results have 360 added, so from (0,0) to (0,-1) the scaled -90 comes back as 270.
double Utils::angle(double x1, double y1, double x2, double y2) {
    double a = std::atan2(y2 - y1, x2 - x1) * DEG;
    return a < 0 ? a + 360 : a;
}

double Utils::distance(double x1, double y1, double x2, double y2) {
    return std::sqrt(distanceSquared(x1, y1, x2, y2));
}

double Utils::distanceSquared(double x1, double y1, double x2, double y2) {
    return (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1);
}

// Returns 0 when the rectangles overlap on both axes, the straight gap when they overlap on one
// axis, and otherwise the distance between the nearest corners. Edges that only touch give 0
// through the gap formulas. Example: (0,0,10,10) and (20,0,5,10) overlap in y, so the result is 20
// - 10 = 10.
double Utils::distanceRects(double x1, double y1, double w1, double h1, double x2, double y2,
                            double w2, double h2) {
    bool overlapX = x2 + w2 > x1 && x2 < x1 + w1;
    bool overlapY = y2 + h2 > y1 && y2 < y1 + h1;
    if (overlapX) {
        if (overlapY) return 0;
        return y1 > y2 ? y1 - (y2 + h2) : y2 - (y1 + h1);
    }
    if (overlapY) return x1 > x2 ? x1 - (x2 + w2) : x2 - (x1 + w1);
    // dx and dy are negative when the second rectangle lies left of or above the first, which does
    // no harm because both are squared.
    double dx = x2 < x1 ? (x2 + w2) - x1 : x2 - (x1 + w1);
    double dy = y2 < y1 ? (y2 + h2) - y1 : y2 - (y1 + h1);
    return std::sqrt(dx * dx + dy * dy);
}

// Points on an edge count as inside. Example: point (15,5) and rect (0,0,10,10) lie within the y
// range with px > rx, so the result is 15 - 10 = 5. Outside both ranges, cx and cy pick the
// nearest corner.
double Utils::distanceRectPoint(double px, double py, double rx, double ry, double rw, double rh) {
    bool inX = px >= rx && px <= rx + rw;
    bool inY = py >= ry && py <= ry + rh;
    if (inX) {
        if (inY) return 0;
        return py > ry ? py - (ry + rh) : ry - py;
    }
    if (inY) return px > rx ? px - (rx + rw) : rx - px;
    double cx = px > rx ? rx + rw : rx;
    double cy = py > ry ? ry + rh : ry;
    return distance(px, py, cx, cy);
}

// Accepts the bounds in either order: clamp(5, 10, 0) gives 5 and clamp(-3, 10, 0) gives 0. When
// min equals max, the second branch returns that value.
double Utils::clamp(double value, double min, double max) {
    if (max > min) return value < min ? min : value > max ? max : value;
    return value < max ? max : value > min ? min : value;
}

// Linear map with no clamping, so values outside min..max extrapolate; scale(5, 0, 10, 100, 200)
// gives 150.
double Utils::scale(double value, double min, double max, double min2, double max2) {
    return min2 + (value - min) / (max - min) * (max2 - min2);
}

// Relies on clamp accepting reversed bounds, so a falling target range such as min2 = 1, max2 = 0
// still clamps.
double Utils::scaleClamp(double value, double min, double max, double min2, double max2) {
    return clamp(scale(value, min, max, min2, max2), min2, max2);
}

// No masking, so a channel above 255 spills into the next byte: getColorRGB(0, 256, 0) gives
// 0x010000.
int32_t Utils::getColorRGB(int32_t r, int32_t g, int32_t b) {
    auto u = [](int32_t v) { return static_cast<uint32_t>(v); };
    return static_cast<int32_t>((u(r) << 16) | (u(g) << 8) | u(b));
}

int32_t Utils::getRed(int32_t color) {
    return (color >> 16) & 255;
}
int32_t Utils::getGreen(int32_t color) {
    return (color >> 8) & 255;
}
int32_t Utils::getBlue(int32_t color) {
    return color & 255;
}

// Returns the seconds since the previous call, or since a reference written through the time
// property, and makes now the new reference. The first call with _time at 0 returns the full
// steady-clock count, whose epoch is unspecified.
double Utils::timeFlag() {
    using namespace std::chrono;
    double now = duration<double>(steady_clock::now().time_since_epoch()).count();
    double t = now - _time;
    _time = now;
    return t;
}

// Inclusive list, counting up or down and taking every (skip + 1)th number: frames(1, 7, 2) gives
// 1, 4, 7 and frames(5, 3, 0) gives 5, 4, 3. A negative skip counts as 0. The 64-bit counter and
// step keep the loop from overflowing near the int32 limits.
rt::ListRef Utils::frames(int32_t from, int32_t to, int32_t skip) {
    auto list = rt::List::make();
    int64_t step = static_cast<int64_t>(skip < 0 ? 0 : skip) + 1;
    if (from <= to) {
        for (int64_t v = from; v <= to; v += step) list->push(rt::Value(static_cast<int32_t>(v)));
    } else {
        for (int64_t v = from; v >= to; v -= step) list->push(rt::Value(static_cast<int32_t>(v)));
    }
    return list;
}

// When indexOf reports -1 for a missing current, both modes return the first option. Without loop,
// the last option is returned again once it is reached.
rt::Value Utils::next(const rt::Value& current, const rt::ListRef& options, bool loop) {
    if (!options || options->empty()) return {};
    int n = options->size();
    int i = options->indexOf(current);
    return loop ? options->at((i + 1) % n) : options->at(std::min(i + 1, n - 1));
}

// (i + n - 1) % n wraps from the first option to the last. With two or more options and loop on, a
// missing current (-1) gives index n - 2; with loop off it gives the first option.
rt::Value Utils::prev(const rt::Value& current, const rt::ListRef& options, bool loop) {
    if (!options || options->empty()) return {};
    int n = options->size();
    int i = options->indexOf(current);
    return loop ? options->at((i + n - 1) % n) : options->at(std::max(i - 1, 0));
}

// A toggle: returns b when current equals a and a otherwise, so any third value also yields a.
rt::Value Utils::swap(const rt::Value& current, const rt::Value& a, const rt::Value& b) {
    return rt::dynEquals(current, a) ? b : a;
}

// A negative volume becomes 0 and there is no upper bound. The transform is written only when the
// value differs from _volume, so routing changes through this setter keeps the two equal.
void Utils::setVolume(double value) {
    if (value < 0) value = 0;
    if (value != _volume) {
        _volume = value;
        _soundTransform->volume = value;
    }
}

void Utils::setPan(double value) {
    value = std::clamp(value, -1.0, 1.0);
    if (value != _pan) {
        _pan = value;
        _soundTransform->pan = value;
    }
}

// Changes only the store's data in memory; nothing reaches disk until flushSharedObject.
void Utils::saveToSharedObject(const std::shared_ptr<kit::SharedObject>& so,
                               const std::string& name, const rt::Value& value) {
    if (so) so->data->set(name, value);
}

rt::Value Utils::loadFromSharedObject(const std::shared_ptr<kit::SharedObject>& so,
                                      const std::string& name) {
    return so ? so->data->get(name) : rt::Value();
}

// Exceptions derived from std::exception are traced and swallowed, so the callback still runs,
// with false. A null store also reports false, without a trace.
void Utils::flushSharedObject(const std::shared_ptr<kit::SharedObject>& so,
                              const rt::FunctionRef& callback) {
    bool written = false;
    try {
        written = so && so->flush() == kit::SharedObjectFlushStatus::FLUSHED;
    } catch (const std::exception& e) {
        rt::trace("Utils", 826, std::string("Error: Failed to flush save file: ") + e.what());
    }
    // A write that did not report the flushed status has not been written either; the caller
    // hears false rather than nothing.
    if (callback) callback->call({rt::Value(written)});
}

// Each entry overwrites any stored value with the same key, and stored keys absent from map are
// kept. A null map still flushes.
void Utils::saveMap(const rt::StrMapRef& map, const std::string& fileName,
                    const rt::FunctionRef& callback) {
    auto so = kit::SharedObject::getLocal(fileName);
    if (map)
        for (const auto& [key, value] : map->entries()) so->data->set(key, value);
    flushSharedObject(so, callback);
}

// Merges the stored entries into map, overwriting equal keys and keeping the rest; nothing is
// flushed.
void Utils::loadMap(const rt::StrMapRef& map, const std::string& fileName,
                    const rt::FunctionRef& callback) {
    auto so = kit::SharedObject::getLocal(fileName);
    if (map)
        for (const auto& [key, value] : so->data->entries()) map->set(key, value);
    // A store that was never written is simply empty; one whose file could not be read is a
    // failure the caller must hear of, not a successful load of nothing.
    if (callback) callback->call({rt::Value(!so->damaged())});
}

// Moves at most distance toward (x, y) and lands exactly on it when within reach, which also
// avoids normalising a zero offset. Example: from (0,0) toward (6,8) with distance 5 gives (3,4).
void Utils::stepTowards(rt::Object& object, double x, double y, double distance) {
    double ox = getX(object), oy = getY(object);
    point->x = x - ox;
    point->y = y - oy;
    double len = point->length();
    if (len <= distance) {
        setXY(object, x, y);
        return;
    }
    point->normalize(distance);
    setXY(object, ox + point->x, oy + point->y);
}

// Acts as a leash: an object farther than distance from anchor is pulled back onto that circle,
// and one within reach is written back at its own position.
void Utils::anchorTo(rt::Object& object, rt::Object& anchor, double distance) {
    double ax = getX(anchor), ay = getY(anchor);
    point->x = getX(object) - ax;
    point->y = getY(object) - ay;
    if (point->length() > distance) point->normalize(distance);
    setXY(object, ax + point->x, ay + point->y);
}

void Utils::setCamera(double x, double y) {
    camera->x = x;
    camera->y = y;
}

// Always takes index 0 because each removal shifts the rest down; nested containers are emptied
// depth-first before being detached themselves.
void Utils::removeAllChildren(const std::shared_ptr<kit::DisplayObjectContainer>& container) {
    if (!container) return;
    while (container->numChildren() > 0) {
        auto child = container->getChildAt(0);
        if (auto inner = std::dynamic_pointer_cast<kit::DisplayObjectContainer>(child))
            removeAllChildren(inner);
        container->removeChild(child);
    }
}

// Recurses into each child that is a container and clears mouseChildren and mouseEnabled on each
// visited container that has at least one child; children that are not containers are left as they
// are.
void Utils::demouse(const std::shared_ptr<kit::DisplayObjectContainer>& container) {
    if (!container) return;
    for (int i = 0; i < container->numChildren(); ++i) {
        if (auto inner =
                std::dynamic_pointer_cast<kit::DisplayObjectContainer>(container->getChildAt(i)))
            demouse(inner);
        container->mouseChildren = false;
        container->mouseEnabled = false;
    }
}

// The angle is in the units RAD converts from, the same units angle() returns, so angle 90 with
// length 10 from (0,0) gives about (0,10).
void Utils::angleXY(rt::Object& object, double angle, double length, double x, double y) {
    double a = angle * RAD;
    setXY(object, std::cos(a) * length + x, std::sin(a) * length + y);
}

// Keeps the object's distance from anchor and sets its direction to angle, or to its current
// direction plus angle when relative; an object at (10,0) around (0,0) with 90 relative ends at
// about (0,10).
void Utils::rotateAround(rt::Object& object, rt::Object& anchor, double angle, bool relative) {
    double ax = getX(anchor), ay = getY(anchor);
    double ox = getX(object), oy = getY(object);
    double a = angle;
    if (relative) a += Utils::angle(ax, ay, ox, oy);
    double d = distance(ax, ay, ox, oy);
    setXY(object, std::cos(a * RAD) * d + ax, std::sin(a * RAD) * d + ay);
}

// Keeps the object inside the rectangle shrunk by margin on every side; when margin exceeds half a
// side, clamp accepts the reversed bounds that result.
void Utils::clampInRect(rt::Object& object, double x, double y, double width, double height,
                        double margin) {
    setXY(object, clamp(getX(object), x + margin, x + width - margin),
          clamp(getY(object), y + margin, y + height - margin));
}

namespace {
// Calls f with the map behind v, whichever its key type; gives fallback for anything else.
template <class F, class R>
R withMap(const rt::Value& v, F f, R fallback) {
    // The map kinds are tried in turn, and f is generic so one body serves all three key types.
    if (auto m = v.as<rt::StrMap>()) return f(*m);
    if (auto m = v.as<rt::IntMap>()) return f(*m);
    if (auto m = v.as<rt::ValueMap>()) return f(*m);
    return fallback;
}

// The operations that move an object by its `x` and `y` fields take it as any value; a value
// that is not an object is left alone.
void withObject(const rt::Value& v, const std::function<void(rt::Object&)>& f) {
    // Checks both that the value is an object and that its pointer is non-null before calling f.
    if (v.isObject() && v.asObject()) f(*v.asObject());
}
}  // namespace

// Map and object parameters reach scripts as untyped values and go through withMap or withObject;
// a value that is not a map yields false, 0 or an empty value.
RT_DEFINE_CLASS(Utils, "com.vennic.utils.Utils", rt::Object) {
    c.staticField("INTEGER_MAX", &Utils::INTEGER_MAX);
    c.staticField("NUMBER_MAX_VALUE", &Utils::NUMBER_MAX_VALUE);
    c.staticField("DEG", &Utils::DEG);
    c.staticField("RAD", &Utils::RAD);
    c.staticField("blackColor", &Utils::blackColor);
    c.staticField("rate", &Utils::rate);
    c.staticField("_seed", &Utils::_seed);
    c.staticField("_volume", &Utils::_volume);
    c.staticField("_pan", &Utils::_pan);
    c.staticField("_soundTransform", &Utils::_soundTransform);
    c.staticProperty("volume", &Utils::getVolume, &Utils::setVolume);
    c.staticProperty("pan", &Utils::getPan, &Utils::setPan);
    // A write of `time` sets the reference time of timeFlag.
    c.staticProperty(
        "time", [] { return Utils::_time; }, &Utils::setTime);
    c.staticField("_time", &Utils::_time);
    c.staticMethod("timeFlag", &Utils::timeFlag);
    c.staticMethod("clear", &Utils::clear);
    c.staticMethod(
        "mapContainsValue", +[](rt::Value map, rt::Value value) {
            return withMap(
                map, [&](const auto& m) { return Utils::mapContainsValue(m, value); }, false);
        });
    c.staticMethod(
        "mapCount", +[](rt::Value map) {
            return withMap(
                map, [](const auto& m) { return Utils::mapCount(m); }, 0);
        });
    c.staticMethod(
        "mapToList", +[](rt::Value map, std::string kind) {
            return withMap(
                map, [&](const auto& m) { return rt::Value(Utils::mapToList(m, kind)); },
                rt::Value());
        });
    c.staticMethod(
        "copyMap", +[](rt::Value map) {
            return withMap(
                map, [](const auto& m) { return rt::Value(Utils::copyMap(m)); }, rt::Value());
        });
    c.staticMethod(
        "stepTowards", +[](rt::Value object, double x, double y, double distance) {
            withObject(object, [&](rt::Object& o) { Utils::stepTowards(o, x, y, distance); });
        });
    c.staticMethod(
        "anchorTo", +[](rt::Value object, rt::Value anchor, double distance) {
            withObject(object, [&](rt::Object& o) {
                withObject(anchor, [&](rt::Object& a) { Utils::anchorTo(o, a, distance); });
            });
        });
    c.staticMethod(
        "angleXY", +[](rt::Value object, double angle, double length, double x, double y) {
            withObject(object, [&](rt::Object& o) { Utils::angleXY(o, angle, length, x, y); });
        });
    c.staticMethod(
        "rotateAround", +[](rt::Value object, rt::Value anchor, double angle, bool relative) {
            withObject(object, [&](rt::Object& o) {
                withObject(anchor,
                           [&](rt::Object& a) { Utils::rotateAround(o, a, angle, relative); });
            });
        });
    c.staticMethod(
        "clampInRect",
        +[](rt::Value object, double x, double y, double width, double height, double margin) {
            withObject(object,
                       [&](rt::Object& o) { Utils::clampInRect(o, x, y, width, height, margin); });
        });
    c.staticField("point", &Utils::point);
    c.staticField("point2", &Utils::point2);
    c.staticField("rect", &Utils::rect);
    c.staticField("zero", &Utils::zero);
    c.staticField("camera", &Utils::camera);
    c.staticField("width", &Utils::width);
    c.staticField("height", &Utils::height);
    c.staticField("elapsed", &Utils::elapsed);
    c.staticField("_updateTime", &Utils::_updateTime);
    c.staticField("_renderTime", &Utils::_renderTime);
    c.staticField("_gameTime", &Utils::_gameTime);
    c.staticField("_flashTime", &Utils::_flashTime);
    c.staticField("_getSeed", &Utils::_getSeed);
    c.staticField("bounds", &Utils::bounds);
    c.staticField("stage", &Utils::stage);
    c.staticField("_bitmap", &Utils::_bitmap);
    c.staticField("matrix", &Utils::matrix);
    c.staticField("sprite", &Utils::sprite);
    // Registered with a getter only, so scripts can read collision but not assign it.
    c.staticProperty("collision", &Utils::collisionValue);
    c.staticMethod("setCamera", &Utils::setCamera);
    c.staticMethod("resetCamera", &Utils::resetCamera);
    c.staticMethod("removeAllChildren", &Utils::removeAllChildren);
    c.staticMethod("demouse", &Utils::demouse);
    c.staticMethod("saveToSharedObject", &Utils::saveToSharedObject);
    c.staticMethod("loadFromSharedObject", &Utils::loadFromSharedObject);
    c.staticMethod("flushSharedObject", &Utils::flushSharedObject);
    c.staticMethod("saveMap", &Utils::saveMap);
    c.staticMethod("loadMap", &Utils::loadMap);
    c.staticMethod(
        "toBoolean", +[](std::string s) { return Utils::toBoolean(s); });
    c.staticMethod("removeValueFromArray", &Utils::removeValueFromArray);
    c.staticMethod("contains", &Utils::contains);
    c.staticMethod("indexOf", &Utils::indexOf);
    c.staticMethod("sign", &Utils::sign);
    c.staticMethod("approach", &Utils::approach);
    c.staticMethod("lerp", &Utils::lerp);
    c.staticMethod("colorLerp", &Utils::colorLerp);
    c.staticMethod("angle", &Utils::angle);
    c.staticMethod("distance", &Utils::distance);
    c.staticMethod("distanceSquared", &Utils::distanceSquared);
    c.staticMethod("distanceRects", &Utils::distanceRects);
    c.staticMethod("distanceRectPoint", &Utils::distanceRectPoint);
    c.staticMethod("clamp", &Utils::clamp);
    c.staticMethod("scale", &Utils::scale);
    c.staticMethod("scaleClamp", &Utils::scaleClamp);
    c.staticMethod("getColorRGB", &Utils::getColorRGB);
    c.staticMethod("getRed", &Utils::getRed);
    c.staticMethod("getGreen", &Utils::getGreen);
    c.staticMethod("getBlue", &Utils::getBlue);
    c.staticMethod("frames", &Utils::frames);
    c.staticMethod("next", &Utils::next);
    c.staticMethod("prev", &Utils::prev);
    c.staticMethod("swap", &Utils::swap);
}

}  // namespace com::vennic::utils
