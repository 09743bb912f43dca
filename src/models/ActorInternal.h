#pragma once
// Helpers shared by the Actor sources (Actor*.cpp) and by nothing else: unit conversions, inline
// so that a source using only some of them compiles without unused-function warnings, and the
// by-name forms of the shape maps and of the builders that take shapes.

#include <cmath>
#include <cstdint>

#include "engine/Engine.h"
#include "models/Actor.h"
#include "physics2d/dynamics/P2Body.h"
#include "rt/Conv.h"

namespace com::vennic::models {

using physics2d::dynamics::P2Body;

namespace {
constexpr double RAD_TO_DEG = 57.29577951308402;
constexpr double DEG_TO_RAD = 0.01745329251994278;

inline double toPhysical(double v) {
    return Engine::toPhysicalUnits(v);
}
inline double toPixels(double v) {
    return Engine::toPixelUnits(v);
}
// Saturates, and NaN gives 0.
inline int32_t floorInt(double v) {
    return rt::truncToInt(std::floor(v));
}
inline double wholePixel(double v) {
    return std::floor(v + 0.5);
}

}  // namespace

// The shape maps and the builders that take shapes, in the forms scripts give and read them
// (ActorBody.cpp); the class description (ActorReflect.cpp) names them.
namespace actordetail {

// The collision shapes by animation name, as the actor's mode keeps them: fixture definitions in
// physics mode 0, one mask per animation in the other modes.
rt::Value shapeMapValue(Actor& a);
void setShapeMap(Actor& a, const rt::Value& v);
// The animation builder with one shape map, taken as the actor's mode reads it: hitboxes in the
// simple mode, fixture definitions in physics mode 0.
void addAnimByName(Actor& a, int32_t animID, const std::string& name,
                   const std::shared_ptr<kit::BitmapData>& imgData, int32_t frameCount,
                   int32_t framesAcross, int32_t framesDown, double originX, double originY,
                   const std::vector<int32_t>& durations, bool looping, const rt::Value& shapes);
// The body builder with its shape given by name: one shape, or a list of shapes.
void initBodyByName(Actor& a, int32_t groupID, bool isSensor, bool isStationary, bool isKinematic,
                    bool canRotate, const rt::Value& shape);

}  // namespace actordetail

}  // namespace com::vennic::models
