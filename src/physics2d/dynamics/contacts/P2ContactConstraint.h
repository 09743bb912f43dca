#pragma once
// The velocity and position constraint of one touching contact.

#include "physics2d/collision/P2Manifold.h"
#include "physics2d/common/P2Settings.h"
#include "physics2d/common/math/P2Mat22.h"
#include "physics2d/dynamics/contacts/P2ContactConstraintPoint.h"

namespace physics2d::dynamics {
class P2Body;
}

namespace physics2d::dynamics::contacts {

class P2ContactConstraint {
public:
    P2ContactConstraintPoint points[common::P2Settings::p2_maxManifoldPoints];
    common::math::P2Vec2 localPlaneNormal, localPoint;
    common::math::P2Vec2 normal;
    common::math::P2Mat22 normalMass;
    common::math::P2Mat22 K;
    P2Body* bodyA = nullptr;
    P2Body* bodyB = nullptr;
    // The bodies' places in the solver's dense velocity array (their island index).
    int indexA = 0, indexB = 0;
    // The bodies' inverse mass and inertia, and the position pass's equalized ones (mass times
    // inverse mass or inverse inertia), copied here once per step so the passes read them with
    // the constraint instead of from the bodies.
    double invMassA = 0, invIA = 0, invMassB = 0, invIB = 0;
    double eqMassA = 0, eqIA = 0, eqMassB = 0, eqIB = 0;
    int type = 0;
    double radius = 0;
    double friction = 0, restitution = 0;
    int pointCount = 0;
    collision::P2Manifold* manifold = nullptr;
};

}  // namespace physics2d::dynamics::contacts
