#pragma once
// The record a body is made from. friction, bounciness, mass and aMass are not read by the body:
// the owner applies them after creation.

#include "physics2d/common/math/P2Vec2.h"

namespace rt {
class Object;
}

namespace physics2d::dynamics {

class P2BodyDef {
public:
    int type = 0;  // P2Body::p2_staticBody
    common::math::P2Vec2 position;
    double angle = 0;
    common::math::P2Vec2 linearVelocity;
    double angularVelocity = 0;
    double linearDamping = 0;
    double angularDamping = 0;
    bool allowSleep = true;
    bool awake = true;
    bool fixedRotation = false;
    bool bullet = false;
    bool active = true;
    rt::Object* userData = nullptr;  // the owning actor, not owned
    double inertiaScale = 1.0;
    int groupID = 3;
    bool ignoreGravity = false;
    double friction = 0;
    double bounciness = 0;
    double mass = 0;
    double aMass = 0;
};

}  // namespace physics2d::dynamics
