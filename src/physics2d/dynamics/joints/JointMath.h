#pragma once
// Helpers shared by the joint solvers: anchor offsets, 2-D crosses and impulse application.

#include "physics2d/common/math/P2Vec2.h"
#include "physics2d/dynamics/P2Body.h"

namespace physics2d::dynamics::joints {

// World offset of a local anchor from the body's centre of mass (rotation of the transform).
inline common::math::P2Vec2 anchorOffset(const P2Body& b, const common::math::P2Vec2& localAnchor) {
    return b.m_xf.R.multiplyV(common::math::P2Vec2(localAnchor.x - b.m_sweep.localCenter.x,
                                                   localAnchor.y - b.m_sweep.localCenter.y));
}
inline double cross(const common::math::P2Vec2& a, const common::math::P2Vec2& b) { return a.x * b.y - a.y * b.x; }
// Velocity of the point at offset r: v + w x r.
inline common::math::P2Vec2 pointVelocity(const P2Body& b, const common::math::P2Vec2& r) {
    return {b.m_linearVelocity.x - b.m_angularVelocity * r.y, b.m_linearVelocity.y + b.m_angularVelocity * r.x};
}
// Applies P at the two anchors: -P to A, +P to B.
inline void applyImpulse(P2Body& a, P2Body& b, const common::math::P2Vec2& r1, const common::math::P2Vec2& r2,
                         const common::math::P2Vec2& P) {
    a.m_linearVelocity.x -= a.m_invMass * P.x;
    a.m_linearVelocity.y -= a.m_invMass * P.y;
    a.m_angularVelocity -= a.m_invI * cross(r1, P);
    b.m_linearVelocity.x += b.m_invMass * P.x;
    b.m_linearVelocity.y += b.m_invMass * P.y;
    b.m_angularVelocity += b.m_invI * cross(r2, P);
}
// Moves the sweeps by the position impulse P at the two anchors and refreshes the transforms.
inline void applyPositionImpulse(P2Body& a, P2Body& b, const common::math::P2Vec2& r1, const common::math::P2Vec2& r2,
                                 const common::math::P2Vec2& P) {
    a.m_sweep.c.x -= a.m_invMass * P.x;
    a.m_sweep.c.y -= a.m_invMass * P.y;
    a.m_sweep.a -= a.m_invI * cross(r1, P);
    b.m_sweep.c.x += b.m_invMass * P.x;
    b.m_sweep.c.y += b.m_invMass * P.y;
    b.m_sweep.a += b.m_invI * cross(r2, P);
    a.synchronizeTransform();
    b.synchronizeTransform();
}

}  // namespace physics2d::dynamics::joints
