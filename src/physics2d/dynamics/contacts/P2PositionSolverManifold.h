#pragma once
// World normal, points and separations of a contact constraint at the bodies' current positions.

#include "physics2d/common/P2Settings.h"
#include "physics2d/common/math/P2Vec2.h"

namespace physics2d::dynamics::contacts {

class P2ContactConstraint;

class P2PositionSolverManifold {
public:
    common::math::P2Vec2 m_normal;
    common::math::P2Vec2 m_points[common::P2Settings::p2_maxManifoldPoints];
    double m_separations[common::P2Settings::p2_maxManifoldPoints] = {};

    void initialize(const P2ContactConstraint& cc);
};

}  // namespace physics2d::dynamics::contacts
