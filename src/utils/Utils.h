#pragma once
// Static helpers used across the engine: searches with the engine's equality rule (same object, or
// equal numbers, equal texts), map helpers, text to Bool, geometry on any object with Float fields
// "x" and "y" (read and written by name), colour channels, number helpers, the local-store
// operations and display-list clean-up.

#include <cstdint>
#include <string>
#include <string_view>

#include "rt/Runtime.h"

namespace kit {
class DisplayObjectContainer;
class Matrix;
class Point;
class Rectangle;
class SharedObject;
class SoundTransform;
class Sprite;
class Stage;
}  // namespace kit

namespace com::vennic::models::actor {
class Collision;
}

namespace com::vennic::utils {

class Utils : public rt::Object {
    RT_CLASS(Utils)
public:
    static constexpr int32_t INTEGER_MAX = 100000000;
    static constexpr double NUMBER_MAX_VALUE = 1.79769313486231e+308;
    static constexpr double DEG = 57.29577951308402;
    static constexpr double RAD = 0.01745329251994278;
    static constexpr int32_t blackColor = static_cast<int32_t>(0xFF000000u);

    static constexpr int32_t rate = 1;
    static constexpr int32_t _seed = 0;

    // Scratch objects shared by the actor, the collision masks, anchorTo and stepTowards: whoever
    // writes them owns them only until the next call that uses them.
    static std::shared_ptr<kit::Point> point;
    static std::shared_ptr<kit::Point> point2;
    static std::shared_ptr<kit::Rectangle> rect;
    // A point at (0, 0) for game code.
    static std::shared_ptr<kit::Point> zero;
    // Set by setCamera, reset by resetCamera.
    static std::shared_ptr<kit::Point> camera;

    // Declared for game code; the engine neither reads nor writes them.
    static double width, height, elapsed, time;
    static double _updateTime, _renderTime, _gameTime, _flashTime, _getSeed;
    static std::shared_ptr<kit::Rectangle> bounds;               // none
    static std::shared_ptr<kit::Stage> stage;                    // none
    static rt::StrMapRef _bitmap;                                // empty
    static std::shared_ptr<kit::Matrix> matrix;                  // identity
    static std::shared_ptr<kit::Sprite> sprite;                  // empty
    static std::shared_ptr<models::actor::Collision> collision;  // empty
    // `collision` as a by-name value. It and the record are defined beside the collision record
    // (models/actor/Collision.cpp), since the utilities do not include the models.
    static rt::Value collisionValue();

    // Reference time of timeFlag, in seconds.
    static double _time;
    static double _volume;
    static double _pan;
    // Receives the volume and pan properties.
    static std::shared_ptr<kit::SoundTransform> _soundTransform;

    // ---- text and searches ----
    // True only for exactly "true".
    static bool toBoolean(std::string_view text);
    static void clear(const rt::ListRef& array);
    // Removes every element equal to value, walking from the last index to the first.
    static void removeValueFromArray(const rt::ListRef& array, const rt::Value& value);
    // Searches from the last element to the first.
    static bool contains(const rt::ListRef& array, const rt::Value& value);
    // The first index from 0 whose element equals value; -1 when none does.
    static int32_t indexOf(const rt::ListRef& array, const rt::Value& value);

    template <class K>
    static bool mapContainsValue(const rt::OrderedMap<K>& map, const rt::Value& value) {
        for (const auto& e : map.entries())
            if (rt::dynEquals(e.second, value)) return true;
        return false;
    }
    template <class K>
    static int32_t mapCount(const rt::OrderedMap<K>& map) {
        return map.size();
    }
    // "keys": the keys in the map's order; any other kind: the values in the map's order.
    template <class K>
    static rt::ListRef mapToList(const rt::OrderedMap<K>& map, std::string_view kind) {
        auto list = rt::List::make();
        for (const auto& e : map.entries()) {
            if (kind == "keys")
                list->push(rt::Value(e.first));
            else
                list->push(e.second);
        }
        return list;
    }
    // A new map with the same keys and values (a shallow copy).
    template <class K>
    static std::shared_ptr<rt::OrderedMap<K>> copyMap(const rt::OrderedMap<K>& map) {
        return map.copy();
    }

    // ---- numbers ----
    static int32_t sign(double value);
    static double approach(double value, double target, double amount);
    static double lerp(double a, double b, double t = 1);
    // Channel-wise blend of two ARGB colours; t <= 0 gives from, t >= 1 gives to.
    static int32_t colorLerp(int32_t from, int32_t to, double t = 1);
    // Angle in degrees from (x1, y1) towards (x2, y2), 0 <= result < 360.
    static double angle(double x1, double y1, double x2, double y2);
    static double distance(double x1, double y1, double x2 = 0, double y2 = 0);
    static double distanceSquared(double x1, double y1, double x2 = 0, double y2 = 0);
    static double distanceRects(double x1, double y1, double w1, double h1, double x2, double y2,
                                double w2, double h2);
    static double distanceRectPoint(double px, double py, double rx, double ry, double rw,
                                    double rh);
    // value limited to [min, max]; with max <= min the bounds are taken the other way round.
    static double clamp(double value, double min, double max);
    static double scale(double value, double min, double max, double min2, double max2);
    static double scaleClamp(double value, double min, double max, double min2, double max2);
    static int32_t getColorRGB(int32_t r = 0, int32_t g = 0, int32_t b = 0);
    static int32_t getRed(int32_t color);
    static int32_t getGreen(int32_t color);
    static int32_t getBlue(int32_t color);
    // Seconds since the previous call (or since time was set).
    static double timeFlag();
    static void setTime(double seconds) { _time = seconds; }
    // from, from +- (skip + 1), ... up to and including to. A negative skip counts as 0.
    static rt::ListRef frames(int32_t from, int32_t to, int32_t skip = 0);

    // ---- choices ----
    // The option after current (looping to the first, or staying on the last); the first option
    // when current is not among them; null for an empty or missing list.
    static rt::Value next(const rt::Value& current, const rt::ListRef& options, bool loop = true);
    static rt::Value prev(const rt::Value& current, const rt::ListRef& options, bool loop = true);
    // b when current equals a, otherwise a.
    static rt::Value swap(const rt::Value& current, const rt::Value& a, const rt::Value& b);

    // ---- sound properties ----
    static double getVolume() { return _volume; }
    // Values below 0 become 0.
    static void setVolume(double value);
    static double getPan() { return _pan; }
    // Clamped to -1 .. 1.
    static void setPan(double value);

    // ---- local store ----
    static void saveToSharedObject(const std::shared_ptr<kit::SharedObject>& so,
                                   const std::string& name, const rt::Value& value);
    // The stored value, or null when the store has no such name.
    static rt::Value loadFromSharedObject(const std::shared_ptr<kit::SharedObject>& so,
                                          const std::string& name);
    // Writes the store. The callback (if any) learns the outcome: true once written, false when
    // the write failed, which is also traced.
    static void flushSharedObject(const std::shared_ptr<kit::SharedObject>& so,
                                  const rt::FunctionRef& callback);
    // Every entry of the map becomes a stored value of the store named fileName, then the store
    // is written.
    static void saveMap(const rt::StrMapRef& map, const std::string& fileName,
                        const rt::FunctionRef& callback);
    // Every stored value of the store named fileName is copied into the map; the callback (if
    // any) is called before this returns: true, or false when the store's file is damaged (the
    // map then keeps what it held).
    static void loadMap(const rt::StrMapRef& map, const std::string& fileName,
                        const rt::FunctionRef& callback);

    // ---- camera ----
    static void setCamera(double x, double y);
    static void resetCamera() { setCamera(0, 0); }

    // ---- display list ----
    // Detaches every descendant: each child is emptied the same way before it is removed.
    static void removeAllChildren(const std::shared_ptr<kit::DisplayObjectContainer>& container);
    // Turns the mouse off on every container below this one and on the container itself; a
    // container without children is left as it is.
    static void demouse(const std::shared_ptr<kit::DisplayObjectContainer>& container);

    // ---- geometry on objects with x and y ----
    static void stepTowards(rt::Object& object, double x, double y, double distance = 1);
    static void anchorTo(rt::Object& object, rt::Object& anchor, double distance = 0);
    static void angleXY(rt::Object& object, double angle, double length = 1, double x = 0,
                        double y = 0);
    static void rotateAround(rt::Object& object, rt::Object& anchor, double angle,
                             bool relative = true);
    static void clampInRect(rt::Object& object, double x, double y, double width, double height,
                            double margin = 0);
};

}  // namespace com::vennic::utils
