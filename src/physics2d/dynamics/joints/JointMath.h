#pragma once
// Helpers shared by the joint solvers: anchor offsets, 2-D crosses and impulse application.

#include "physics2d/common/math/P2Mat33.h"
#include "physics2d/common/math/P2Vec2.h"
#include "physics2d/dynamics/P2Body.h"

namespace physics2d::dynamics::joints {

// World offset of a local anchor from the body's centre of mass (rotation of the transform).
inline common::math::P2Vec2 anchorOffset(const P2Body& b, const common::math::P2Vec2& localAnchor) {
    return b.m_xf.R.multiplyV(common::math::P2Vec2(localAnchor.x - b.m_sweep.localCenter.x,
                                                   localAnchor.y - b.m_sweep.localCenter.y));
}
inline double cross(const common::math::P2Vec2& a, const common::math::P2Vec2& b) {
    return a.x * b.y - a.y * b.x;
}
// Velocity of the point at offset r: v + w x r.
inline common::math::P2Vec2 pointVelocity(const P2Body& b, const common::math::P2Vec2& r) {
    return {b.m_linearVelocity.x - b.m_angularVelocity * r.y,
            b.m_linearVelocity.y + b.m_angularVelocity * r.x};
}
// Applies P at the two anchors: -P to A, +P to B.
inline void applyImpulse(P2Body& a, P2Body& b, const common::math::P2Vec2& r1,
                         const common::math::P2Vec2& r2, const common::math::P2Vec2& P) {
    a.m_linearVelocity.x -= a.m_invMass * P.x;
    a.m_linearVelocity.y -= a.m_invMass * P.y;
    a.m_angularVelocity -= a.m_invI * cross(r1, P);
    b.m_linearVelocity.x += b.m_invMass * P.x;
    b.m_linearVelocity.y += b.m_invMass * P.y;
    b.m_angularVelocity += b.m_invI * cross(r2, P);
}
// Moves the sweeps by the position impulse P at the two anchors and refreshes the transforms.
inline void applyPositionImpulse(P2Body& a, P2Body& b, const common::math::P2Vec2& r1,
                                 const common::math::P2Vec2& r2, const common::math::P2Vec2& P) {
    a.m_sweep.c.x -= a.m_invMass * P.x;
    a.m_sweep.c.y -= a.m_invMass * P.y;
    a.m_sweep.a -= a.m_invI * cross(r1, P);
    b.m_sweep.c.x += b.m_invMass * P.x;
    b.m_sweep.c.y += b.m_invMass * P.y;
    b.m_sweep.a += b.m_invI * cross(r2, P);
    a.synchronizeTransform();
    b.synchronizeTransform();
}

// Limit state of a joint coordinate: equal limits when they are closer than equalTolerance; on
// entering a limit from another state the limit impulse starts again from 0; inside the limits it
// is 0 too. A disabled limit is inactive and leaves the impulse as it is.
inline int updateLimitState(bool enabled, double value, double lower, double upper,
                            double equalTolerance, int state, double& limitImpulse) {
    // States as in P2Joint: inactive 0, at lower 1, at upper 2, equal 3.
    if (!enabled) return 0;
    if ((upper - lower < 0 ? lower - upper : upper - lower) < equalTolerance) return 3;
    if (value <= lower) {
        if (state != 1) limitImpulse = 0;
        return 1;
    }
    if (value >= upper) {
        if (state != 2) limitImpulse = 0;
        return 2;
    }
    limitImpulse = 0;
    return 0;
}

// The symmetric 3x3 mass of a point-and-angle constraint (revolute and weld joints).
inline void pointAngleMass(common::math::P2Mat33& mass, const P2Body& a, const P2Body& b,
                           const common::math::P2Vec2& r1, const common::math::P2Vec2& r2) {
    double m1 = a.m_invMass, m2 = b.m_invMass, i1 = a.m_invI, i2 = b.m_invI;
    mass.col1.x = m1 + m2 + r1.y * r1.y * i1 + r2.y * r2.y * i2;
    mass.col2.x = -r1.y * r1.x * i1 - r2.y * r2.x * i2;
    mass.col3.x = -r1.y * i1 - r2.y * i2;
    mass.col1.y = mass.col2.x;
    mass.col2.y = m1 + m2 + r1.x * r1.x * i1 + r2.x * r2.x * i2;
    mass.col3.y = r1.x * i1 + r2.x * i2;
    mass.col1.z = mass.col3.x;
    mass.col2.z = mass.col3.y;
    mass.col3.z = i1 + i2;
}

// Translation of anchor B from anchor A along bodyA's local axis (line and prismatic joints).
inline double sliderTranslation(const P2Body& a, const P2Body& b,
                                const common::math::P2Vec2& localAnchorA,
                                const common::math::P2Vec2& localAnchorB,
                                const common::math::P2Vec2& localAxis) {
    common::math::P2Vec2 p1 = a.getWorldPoint(localAnchorA);
    common::math::P2Vec2 p2 = b.getWorldPoint(localAnchorB);
    common::math::P2Vec2 axis = a.getWorldVector(localAxis);
    return (p2.x - p1.x) * axis.x + (p2.y - p1.y) * axis.y;
}

// Rate of change of that translation.
inline double sliderSpeed(const P2Body& a, const P2Body& b,
                          const common::math::P2Vec2& localAnchorA,
                          const common::math::P2Vec2& localAnchorB,
                          const common::math::P2Vec2& localAxis) {
    common::math::P2Vec2 r1 = anchorOffset(a, localAnchorA);
    common::math::P2Vec2 r2 = anchorOffset(b, localAnchorB);
    common::math::P2Vec2 d(b.m_sweep.c.x + r2.x - a.m_sweep.c.x - r1.x,
                           b.m_sweep.c.y + r2.y - a.m_sweep.c.y - r1.y);
    common::math::P2Vec2 axis = a.getWorldVector(localAxis);
    double w1 = a.m_angularVelocity;
    common::math::P2Vec2 v1 = pointVelocity(a, r1), v2 = pointVelocity(b, r2);
    return d.x * (-w1 * axis.y) + d.y * (w1 * axis.x) + axis.x * (v2.x - v1.x) +
           axis.y * (v2.y - v1.y);
}

}  // namespace physics2d::dynamics::joints
