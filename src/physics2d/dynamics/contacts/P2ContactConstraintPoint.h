#pragma once
// One point of a contact constraint with its accumulated impulses and effective masses.

#include "physics2d/common/math/P2Vec2.h"

namespace physics2d::dynamics::contacts {

class P2ContactConstraintPoint {
public:
    // What the velocity passes read come first, together; the position pass's after.
    // The cross products of the point's offsets from the bodies' centres of mass (rA, rB) with
    // the constraint's normal and tangent: how a unit impulse along either turns each body, and
    // how each body's spin moves the point along it.
    double rnA = 0, rnB = 0, rtA = 0, rtB = 0;
    // The same times the bodies' inverse inertia: the spin a unit impulse gives.
    double spinNA = 0, spinNB = 0, spinTA = 0, spinTB = 0;
    double normalImpulse = 0, tangentImpulse = 0;
    double normalMass = 0, tangentMass = 0;
    double velocityBias = 0;
    double equalizedMass = 0;
    common::math::P2Vec2 localPoint;  // relative to its body's centre of mass
};

}  // namespace physics2d::dynamics::contacts
