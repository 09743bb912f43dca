/*
 * Builds a separating axis from the simplex that a distance query left in the cache, then measures
 * the shapes' separation along that axis at any pair of transforms. initialize picks one of three
 * cases and stores the axis in a local frame, so evaluate can be called repeatedly while the
 * bodies move. The proxies are kept by pointer, so they must outlive every evaluate call.
 */
#include "physics2d/collision/P2SeparationFunction.h"

#include "physics2d/common/P2Settings.h"
#include "physics2d/common/math/P2Math.h"

namespace physics2d::collision {

using common::P2Settings;
using common::math::P2Math;
using common::math::P2Transform;
using common::math::P2Vec2;

void P2SeparationFunction::initialize(const P2SimplexCache& cache, const P2DistanceProxy& proxyA,
                                      const P2Transform& transformA, const P2DistanceProxy& proxyB,
                                      const P2Transform& transformB) {
    m_proxyA = &proxyA;
    m_proxyB = &proxyB;
    int count = cache.count;
    // A cache with one vertex gives a point-to-point axis and one with two gives a face axis; any
    // other count fails the assertion.
    P2Settings::p2Assert(0 < count && count < 3);
    if (count == 1) {
        m_type = e_points;
        P2Vec2 pA = transformA.multiply(proxyA.getVertex(cache.indexA[0]));
        P2Vec2 pB = transformB.multiply(proxyB.getVertex(cache.indexB[0]));
        m_axis = P2Math::subtractVV(pB, pA);
        m_axis.normalize();
    } else if (cache.indexB[0] == cache.indexB[1]) {
        m_type = e_faceA;
        const P2Vec2& localPointA1 = proxyA.getVertex(cache.indexA[0]);
        const P2Vec2& localPointA2 = proxyA.getVertex(cache.indexA[1]);
        const P2Vec2& localPointB = proxyB.getVertex(cache.indexB[0]);
        m_localPoint.set(0.5 * (localPointA1.x + localPointA2.x),
                         0.5 * (localPointA1.y + localPointA2.y));
        // This is the edge's perpendicular in A's frame; the sign test below settles its
        // direction.
        m_axis = P2Math::crossVF(P2Math::subtractVV(localPointA2, localPointA1), 1.0);
        m_axis.normalize();
        P2Vec2 normal = P2Math::mulMV(transformA.R, m_axis);
        P2Vec2 pA = transformA.multiply(m_localPoint);
        P2Vec2 pB = transformB.multiply(localPointB);
        // The normal is flipped if B's point lies behind the face, so evaluate returns positive
        // values while B is on the outer side of A's face.
        if (P2Math::dot(P2Math::subtractVV(pB, pA), normal) < 0) m_axis.negativeSelf();
    } else {
        m_type = e_faceB;
        const P2Vec2& localPointB1 = proxyB.getVertex(cache.indexB[0]);
        const P2Vec2& localPointB2 = proxyB.getVertex(cache.indexB[1]);
        const P2Vec2& localPointA = proxyA.getVertex(cache.indexA[0]);
        m_localPoint.set(0.5 * (localPointB1.x + localPointB2.x),
                         0.5 * (localPointB1.y + localPointB2.y));
        m_axis = P2Math::crossVF(P2Math::subtractVV(localPointB2, localPointB1), 1.0);
        m_axis.normalize();
        P2Vec2 normal = P2Math::mulMV(transformB.R, m_axis);
        P2Vec2 pB = transformB.multiply(m_localPoint);
        P2Vec2 pA = transformA.multiply(localPointA);
        if (P2Math::dot(P2Math::subtractVV(pA, pB), normal) < 0) m_axis.negativeSelf();
    }
}

double P2SeparationFunction::evaluate(const P2Transform& transformA,
                                      const P2Transform& transformB) const {
    switch (m_type) {
        case e_points: {
            // The axis is rotated into each body's frame. A's support vertex is taken along the
            // axis and B's against it, giving each shape's point nearest the other. Their gap
            // along the axis is the separation.
            P2Vec2 axisA = P2Math::mulTMV(transformA.R, m_axis);
            P2Vec2 axisB = P2Math::mulTMV(transformB.R, m_axis.getNegative());
            P2Vec2 pA = transformA.multiply(m_proxyA->getSupportVertex(axisA));
            P2Vec2 pB = transformB.multiply(m_proxyB->getSupportVertex(axisB));
            return P2Math::dot(P2Math::subtractVV(pB, pA), m_axis);
        }
        case e_faceA: {
            // The face and its normal move with A. Only B's deepest point against the normal is
            // searched, and its height above the face is returned.
            P2Vec2 normal = P2Math::mulMV(transformA.R, m_axis);
            P2Vec2 pA = transformA.multiply(m_localPoint);
            P2Vec2 axisB = P2Math::mulTMV(transformB.R, normal.getNegative());
            P2Vec2 pB = transformB.multiply(m_proxyB->getSupportVertex(axisB));
            return P2Math::dot(P2Math::subtractVV(pB, pA), normal);
        }
        case e_faceB: {
            P2Vec2 normal = P2Math::mulMV(transformB.R, m_axis);
            P2Vec2 pB = transformB.multiply(m_localPoint);
            P2Vec2 axisA = P2Math::mulTMV(transformA.R, normal.getNegative());
            P2Vec2 pA = transformA.multiply(m_proxyA->getSupportVertex(axisA));
            return P2Math::dot(P2Math::subtractVV(pA, pB), normal);
        }
        default:
            P2Settings::p2Assert(false);
            return 0;
    }
}

}  // namespace physics2d::collision
