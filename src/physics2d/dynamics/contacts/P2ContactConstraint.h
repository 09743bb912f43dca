#pragma once
// The velocity and position constraint of one touching contact.

#include "physics2d/collision/P2Manifold.h"
#include "physics2d/common/P2Settings.h"
#include "physics2d/common/math/P2Mat22.h"
#include "physics2d/dynamics/contacts/P2ContactConstraintPoint.h"

namespace physics2d::dynamics::contacts {

// Constraints start on a cache line: the velocity passes read the first line and the first
// point's velocity fields, three lines in all for a one-point contact (most of a heap of round
// shapes); the position pass reads the first line, the point's local point and the block after K.
class alignas(64) P2ContactConstraint {
public:
    // The bodies' places in the solver's dense velocity and position arrays (their island index).
    int indexA = 0, indexB = 0;
    int pointCount = 0;
    int type = 0;
    common::math::P2Vec2 normal;
    // The normal times each body's inverse mass: the velocity a unit normal impulse gives.
    common::math::P2Vec2 moveA, moveB;
    double friction = 0;
    P2ContactConstraintPoint points[common::P2Settings::p2_maxManifoldPoints];
    // The two-point block solver's matrices.
    common::math::P2Mat22 normalMass;
    common::math::P2Mat22 K;

    // The manifold's plane normal, and its point relative to the centre of mass of the body that
    // carries it.
    common::math::P2Vec2 localPlaneNormal, localPoint;
    double radius = 0;
    // The position pass's equalized masses (mass times inverse mass or inverse inertia).
    double eqMassA = 0, eqIA = 0, eqMassB = 0, eqIB = 0;
    // The bodies' inverse mass and inertia, copied here once per step so the passes read them
    // with the constraint instead of from the bodies.
    double invMassA = 0, invIA = 0, invMassB = 0, invIB = 0;
    double restitution = 0;
    collision::P2Manifold* manifold = nullptr;
};

}  // namespace physics2d::dynamics::contacts
